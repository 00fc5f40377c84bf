#pragma once
// Everything the program keeps for the whole run, in one place, owned by the main window.
#include <string>

#include "model/document.h"
#include "model/model.h"
#include "viewport/gl_frame.h"
#include "viewport/view_state.h"
#include "weights/edit_state.h"

namespace kav {

struct Settings {
  bool UseAliases = true;  // Options > "Bone Alias Names"
  float MirrorVertexThreshold = 0.01f;
  float MirrorBoneThreshold = 0.01f;
  bool DedicatedMode = false;
};

struct AppState {
  Model TheModel;
  EditState Edit;
  ViewState View;
  DocumentState Doc;
  Settings Options;
  GLViewport GL;
  std::string ProgramFolder;  // the program's folder, without a trailing separator
  bool AppExiting = false;
  bool GLReady = false;
  int16_t RememberedSkinBone = 0;  // active bone last used with each bone list
  int16_t RememberedShadowBone = 0;
};

}  // namespace kav
