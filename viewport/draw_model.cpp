/*
 * Sets depth test, polygon mode and culling from the view flags, then draws either the edited mesh
 * (tab 1) or the skin mesh. Overlays follow the surface they lie on, and bones come last. Fill
 * mode is restored at the end, while depth test and culling stay as set.
 */
#include "viewport/draw_model.h"

#include <GL/gl.h>

#include "viewport/assignment_display.h"
#include "viewport/draw_mesh.h"
#include "viewport/materials.h"

namespace kav {
namespace {

constexpr int16_t ShadeShaded = 1, ShadeBoth = 2;

void DrawEditedMesh(const DrawScene& scene, bool isolines) {
  const ViewState& v = scene.View;
  const int32_t m = scene.Edit.EditedMesh(scene.TheModel);
  if (scene.Edit.ShadeMode == ShadeShaded) {
    DrawWeightOverlay(scene, m);
  } else if (scene.Edit.ShadeMode == ShadeModeBones) {
    DrawBoneColors(scene, m);
  } else if (scene.Edit.ShadeMode == ShadeBoth) {
    // Must come before the overlay: GL_EQUAL passes only where this pass has already written the
    // same depth.
    DrawMesh(scene, m);
    // The overlay lands exactly on the drawn front faces and is blended over them.
    glDepthFunc(GL_EQUAL);
    glEnable(GL_BLEND);
    // With back faces shown culling is off, so it is switched on for the overlay alone.
    if (v.ViewBackfaces) glEnable(GL_CULL_FACE);
    DrawWeightOverlay(scene, m);
    if (v.ViewBackfaces) glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
  } else {
    DrawMesh(scene, m);
  }
  DrawVertices(scene, m, true);
  if (v.MarkUnassigned) DrawUnassignedMarks(scene, m);
  if (isolines) DrawIsolines(scene, m);
  if (v.ViewNormals) DrawNormals(scene, m);
  // Index 0 drops the material the passes above left; lighting goes off afterwards because
  // SetMaterial decides that state too.
  SetMaterial(scene.TheModel, v, scene.Textures, 0);
  glDisable(GL_LIGHTING);
  DrawBones(scene);
}

}  // namespace

void DrawModel(const DrawScene& scene) {
  const ViewState& v = scene.View;
  if (v.ViewLighting) SetupLights();
  glEnable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, v.ViewWireframe ? GL_LINE : GL_FILL);
  const bool isolines = !v.ViewWireframe && v.ViewIsolines;
  if (v.ViewBackfaces)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  if (v.ActiveTab == 1) {
    DrawEditedMesh(scene, isolines);
  } else {
    const int32_t skin = scene.TheModel.SkinMesh;
    DrawMesh(scene, skin);
    if (isolines) DrawIsolines(scene, skin);
    if (v.ViewNormals) {
      glDisable(GL_TEXTURE_2D);
      DrawNormals(scene, skin);
    }
  }
  if (v.ViewWireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

}  // namespace kav
