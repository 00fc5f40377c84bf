#pragma once
// Everything the program keeps for the whole run, in one place, owned by the main window.
#include <string>

#include "editor/settings.h"
#include "model/document.h"
#include "model/model.h"
#include "viewport/gl_frame.h"
#include "viewport/view_state.h"
#include "weights/alias.h"
#include "weights/edit_state.h"
#include "weights/mirror_options.h"

namespace kav {

struct AppState {
  Model TheModel;
  EditState Edit;
  ViewState View;
  DocumentState Doc;
  Settings Options;
  AliasTable Aliases;  // every alias file of the program's folder, read once at start
  GLViewport GL;
  std::string LastCommand;    // the console's last non-empty answer, its next default
  std::string ProgramFolder;  // where presets/, alias/ and readme.html are: beside the program,
                              // else ../share/kavernis; without a trailing separator
  bool AppExiting = false;
  bool GLReady = false;
};

}  // namespace kav
