#pragma once
// Everything the program keeps for the whole run, in one place, owned by the main window. What
// the user has open is the editor document's; the names here are its parts, beside what only
// the window keeps (the view, the GL frame, the console).
#include <string>

#include "editor/document.h"
#include "viewport/gl_frame.h"
#include "viewport/view_state.h"

namespace kav {

struct AppState {
  explicit AppState(Document& document)
      : TheModel(document.TheModel()),
        Edit(document.Edit()),
        Doc(document.State()),
        Options(document.Options()),
        Aliases(document.Aliases()) {}

  Model& TheModel;
  EditState& Edit;
  ViewState View;
  DocumentState& Doc;
  Settings& Options;
  AliasTable& Aliases;  // every alias file of the program's folder, read once at start
  GLViewport GL;
  std::string LastCommand;    // the console's last non-empty answer, its next default
  std::string ProgramFolder;  // where presets/, alias/ and readme.html are: beside the program,
                              // else ../share/kavernis; without a trailing separator
  bool AppExiting = false;
  bool GLReady = false;
};

}  // namespace kav
