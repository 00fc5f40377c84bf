/*
 * Turns the current camera into fixed-function matrices and lets the drag and wheel moves edit it
 * in place. The moves change only the camera kept in the ViewState, so they show once SetupView
 * loads the matrices again. When the table has no entry for the current index, SetupView and the
 * moves do nothing.
 */
#include "viewport/cameras.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace kav {
namespace {

Camera Ortho(float nearClip, float farClip, float angleX, float angleY) {
  Camera c;
  c.NearClip = nearClip;
  c.FarClip = farClip;
  c.AngleX = angleX;
  c.AngleY = angleY;
  c.Distance = 1;
  return c;
}

Camera* Current(ViewState& view) { return view.Cameras.At(view.CurrentCamera); }

}  // namespace

List1<Camera> DefaultCameras() {
  List1<Camera> cameras;
  Camera perspective;
  perspective.FieldOfView = 45;
  perspective.NearClip = 0.1f;
  perspective.FarClip = 500;
  perspective.AngleX = 10;
  perspective.AngleY = -200;
  perspective.Distance = -2;
  cameras.Append(perspective);
  cameras.Append(Ortho(-200, 200, 10, -200));  // Orthographic
  cameras.Append(Ortho(-200, 200, 0, 180));    // Front
  cameras.Append(Ortho(-100, 100, 0, 0));      // Back: the narrower depth range is intended
  cameras.Append(Ortho(-200, 200, 0, 90));     // Left
  cameras.Append(Ortho(-200, 200, 0, -90));    // Right
  cameras.Append(Ortho(-200, 200, 90, 0));     // Top
  cameras.Append(Ortho(-200, 200, -90, 0));    // Bottom
  return cameras;
}

void SetupView(const ViewState& view, float aspectRatio) {
  const Camera* c = view.Cameras.At(view.CurrentCamera);
  if (!c) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (view.CurrentCamera == CameraPerspective) {
    gluPerspective(c->FieldOfView, aspectRatio, c->NearClip, c->FarClip);
  } else {
    // Distance is half the visible height here: at Distance 1 and aspect ratio 2 the view spans x
    // -2 to 2 and y -1 to 1.
    glOrtho(-aspectRatio * c->Distance, aspectRatio * c->Distance, -c->Distance, c->Distance,
            c->NearClip, c->FarClip);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Orthographic Distance already sized the volume above, so it must not shift depth too.
  glTranslatef(c->PanX, c->PanY, view.CurrentCamera == CameraPerspective ? c->Distance : 0.0f);
  glRotatef(c->AngleX, 1, 0, 0);
  glRotatef(c->AngleY, 0, 1, 0);
}

void Rotate(ViewState& view, float a, float b) {
  Camera* c = Current(view);
  if (!c) return;
  c->AngleX += a / 5;
  c->AngleY += b / 5;
}

void Pan(ViewState& view, float dx, float dy) {
  Camera* c = Current(view);
  if (!c) return;
  if (c->FieldOfView == 0) {
    // Scaling by Distance keeps a drag in step with the zoom: 50 at Distance 2 pans by 0.2.
    c->PanX += dx / 500 * c->Distance;
    c->PanY -= dy / 500 * c->Distance;
  } else {
    c->PanX += dx / 1000;
    c->PanY -= dy / 1000;
  }
}

void Zoom(ViewState& view, float d) {
  Camera* c = Current(view);
  if (!c) return;
  if (c->FieldOfView != 0) {
    c->Distance -= d;
  } else {
    c->Distance += d;
    // At zero the orthographic volume would have no width, and below zero the picture would flip.
    if (c->Distance < 0.001f) c->Distance = 0.001f;
  }
}

int32_t WheelNotches(int32_t delta) {
  // 60 gives 0 and 180 gives 2 in the default rounding mode.
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(delta) / 120.0));
}

}  // namespace kav
