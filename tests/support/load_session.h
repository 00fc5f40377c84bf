#pragma once
// One model loaded through the real loader, with the window-less texture pass and the scripted
// Ui and recording Reporter, so that a test sees every message and log line of the load.
#include <string>

#include "model/textures.h"
#include "model/vhm_reader.h"
#include "tests/support/fakes.h"
#include "weights/skin_select.h"

namespace kav::test {

struct LoadSession {
  Model TheModel;
  EditState Edit;
  ScriptedUi Dialogs;
  RecordingReporter Report;
  NoTextures Textures;
  MeshSelection Selection{TheModel, Edit, Dialogs};

  bool Load(const std::string& path) {
    return LoadVHM(TheModel, path, LoadServices{Report, Dialogs, Textures, Selection});
  }
};

}  // namespace kav::test
