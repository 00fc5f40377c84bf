/*
 * Turns a material index and the view's switches into fixed-function state: one of four looks is
 * chosen, a texture or none is bound, and the colour is set for lit or unlit drawing. That state
 * holds for whatever is drawn next, so a run of faces with one material needs a single call. The
 * lights are set up separately and affect lit looks alone.
 */
#include "viewport/materials.h"

#include <GL/gl.h>

namespace kav {
namespace {

void Lit(float r, float g, float b) {
  const GLfloat diffuse[] = {r, g, b, 1};
  const GLfloat ambient[] = {r * 0.25f, g * 0.25f, b * 0.25f, 1};
  glEnable(GL_LIGHTING);
  // Only the diffuse colour follows the current colour: were the ambient to follow it as well,
  // it would be the full colour instead of a quarter, and lit models would wash out to white.
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  // The light model and both lights each add an ambient of a half, 1.5 in all, so a quarter here
  // gives 0.375 of the colour where neither light falls.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glColor4fv(diffuse);  // colour material follows the current colour
}

void Unlit(GLubyte r, GLubyte g, GLubyte b) {
  glDisable(GL_LIGHTING);
  glColor3ub(r, g, b);
}

struct Look {
  float Lit[3];
  GLubyte Unlit[3];
};

void Apply(const ViewState& view, const Look& look) {
  if (view.ViewLighting)
    Lit(look.Lit[0], look.Lit[1], look.Lit[2]);
  else
    Unlit(look.Unlit[0], look.Unlit[1], look.Unlit[2]);
}

}  // namespace

void SetMaterial(const Model& model, const ViewState& view, const TextureTable* textures,
                 int32_t index) {
  static constexpr Look NoMaterial{{1.0f, 0.5f, 1.0f}, {255, 127, 255}};
  static constexpr Look NoTexture{{1.0f, 0.75f, 0.25f}, {255, 191, 64}};
  static constexpr Look Textured{{1, 1, 1}, {255, 255, 255}};
  static constexpr Look TexturesOff{{0.5f, 0.5f, 0.5f}, {191, 191, 191}};
  // A missing material is tested first, then a missing texture, so a material without a texture
  // stays orange even with textures switched off.
  const Material* m = model.Materials.At(index);
  if (!m) {
    BindTexture(textures, view, 0);
    Apply(view, NoMaterial);
  } else if (m->TextureId < 1) {
    BindTexture(textures, view, 0);
    Apply(view, NoTexture);
  } else if (view.ViewTextures) {
    BindTexture(textures, view, m->TextureId);
    Apply(view, Textured);
  } else {
    BindTexture(textures, view, 0);
    glDisable(GL_TEXTURE_2D);
    Apply(view, TexturesOff);
  }
}

void SetupLights() {
  const GLfloat half[] = {0.5f, 0.5f, 0.5f, 1};
  const GLfloat white[] = {1, 1, 1, 1};
  const GLfloat quarter[] = {0.25f, 0.25f, 0.25f, 1};
  // The last component 1 makes this a place, not a direction; glLightfv transforms it by the
  // modelview matrix current at the call.
  const GLfloat position0[] = {100, 100, 100, 1};
  const GLfloat position1[] = {-100, -100, -100, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, half);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
  glLightfv(GL_LIGHT0, GL_AMBIENT, half);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_POSITION, position0);
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT1, GL_AMBIENT, half);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, quarter);
  glLightfv(GL_LIGHT1, GL_POSITION, position1);
  glEnable(GL_LIGHT1);
}

}  // namespace kav
