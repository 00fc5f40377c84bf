#include "viewport/materials.h"

#include <GL/gl.h>

namespace kav {
namespace {

// Texture upload is not written yet, so every material is drawn as one without a texture
// bound: texturing and the alpha test stay off.
void BindNoTexture() {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
}

void Lit(float r, float g, float b) {
  const GLfloat diffuse[] = {r, g, b, 1};
  const GLfloat ambient[] = {r * 0.25f, g * 0.25f, b * 0.25f, 1};
  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glColor4fv(diffuse);  // colour material follows the current colour
}

void Unlit(GLubyte r, GLubyte g, GLubyte b) {
  glDisable(GL_LIGHTING);
  glColor3ub(r, g, b);
}

}  // namespace

void SetMaterial(const Model& model, const ViewState& view, int32_t index) {
  BindNoTexture();
  const Material* m = model.Materials.At(index);
  if (!m) {
    if (view.ViewLighting)
      Lit(1.0f, 0.5f, 1.0f);
    else
      Unlit(255, 127, 255);
  } else if (m->TextureId < 1) {
    if (view.ViewLighting)
      Lit(1.0f, 0.75f, 0.25f);
    else
      Unlit(255, 191, 64);
  } else if (view.ViewTextures) {
    if (view.ViewLighting)
      Lit(1, 1, 1);
    else
      Unlit(255, 255, 255);
  } else {
    if (view.ViewLighting)
      Lit(0.5f, 0.5f, 0.5f);
    else
      Unlit(191, 191, 191);
  }
}

}  // namespace kav
