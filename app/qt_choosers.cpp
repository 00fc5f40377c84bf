/*
 * Answers each chooser request by running a dialog over the parent window and returning its
 * result. Bone and mesh lists share one dialog routine and differ in names and caption, while both
 * weights questions share another.
 */
#include "app/qt_choosers.h"

#include <QStringList>

#include "app/frm_choosers.h"
#include "app/text.h"

namespace kav {
namespace {

// Bone and mesh names are bytes of the model file.
QStringList Lines(const std::vector<std::string>& lines) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) list.append(Latin1(line));
  return list;
}

}  // namespace

int32_t QtChoosers::ShowBoneChooser(const std::vector<std::string>& lines, int32_t current) {
  return RunListChooser("frmBones", "Bones", "lstBones", Lines(lines), current, parent_);
}

int32_t QtChoosers::ShowMeshChooser(const std::vector<std::string>& lines, int32_t current) {
  return RunListChooser("frmMeshes", "Meshes", "lstMeshes", Lines(lines), current, parent_);
}

WeightsMode QtChoosers::ShowWeightsChooser() { return RunWeightsModeDialog(parent_); }

// The title is read as UTF-8, unlike the list lines, which are read as Latin-1.
WeightsMode QtChoosers::ShowMatchChooser(const std::string& title) {
  return RunWeightsModeDialog(parent_, QString::fromStdString(title));
}

}  // namespace kav
