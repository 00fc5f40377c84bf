#pragma once
// The Editing panel without the window: the two bone lists, the active bone and the bone
// remembered for each list, the held mouse button, the edited mesh, and the panel's buttons,
// each of which asks what it needs and runs its command. The window implements BonePanelView
// and forwards its events here; after every command it calls ShowModelChange.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "weights/bone_lists.h"
#include "weights/mirror_options.h"

namespace kav {

// The two bone lists: lstSkinBones and lstShadowBones.
enum class BoneList { Skin = 0, Shadow = 1 };

class BonePanelView {
 public:
  virtual ~BonePanelView() = default;
  // Replaces every line of the list (text and item data).
  virtual void SetBoneListLines(BoneList list, const std::vector<BoneListLine>& lines) = 0;
  // Selects the row (0-based) of the list.
  virtual void SelectBoneListRow(BoneList list, int32_t row) = 0;
  // Shows this list and hides the other; both stand in the same place.
  virtual void ShowBoneList(BoneList list) = 0;
  // The second panel of stsMain.
  virtual void SetBoneCountText(const std::string& text) = 0;
  virtual void Redraw() = 0;
};

class BonePanel {
 public:
  BonePanel(Editor& editor, BonePanelView& view) : editor_(editor), view_(view) {}

  void SelectBone(int16_t bone);
  void RefreshBoneLists(bool useAliases);
  void ShowBoneCount();
  // After a command, an undo or a redo: the list shows the active bone, the count is true.
  void ShowModelChange();

  // Closing a model forgets the active and both remembered bones; the caller then refreshes.
  void ForgetBones();

  // Mouse and click events of either bone list, with the item data of the line concerned.
  void OnBoneListClick(int16_t itemData) { SelectBone(itemData); }
  void OnBoneListMouseDown() { held_ = true; }
  void OnBoneListMouseMove(int16_t selectedItemData);
  void OnBoneListMouseUp() { held_ = false; }
  bool ListHeld() const { return held_; }

  // optShadow: 0 edits the skin mesh, 1 the shadow mesh.
  void SwitchEditTarget(int16_t target);
  // optMode: 0 Normal, 1 Shaded, 2 Both.
  void SetShadeMode(int16_t mode);

  // The picked vertices of the edited mesh get the active bone, as one step.
  void AssignPicked(const std::vector<int32_t>& vertices);

  void OnSelectSkinMesh();    // cmdSelectSkinMesh
  void OnSelectShadowMesh();  // cmdSelectShadowMesh
  void OnUnassign();          // cmdUnAssign
  void OnReassign(bool useAliases);
  void OnSwap(bool useAliases);
  // cmdMirror: the dialog (nullopt: cancelled) only when the edited mesh is valid.
  void OnMirror(const std::function<std::optional<MirrorOptions>()>& ask);
  void OnSaveWeights(std::string& dialogPath);  // cmdSaveWeights
  void OnLoadWeights(std::string& dialogPath);  // cmdLoadWeights

  int16_t RememberedSkinBone() const { return rememberedSkin_; }
  int16_t RememberedShadowBone() const { return rememberedShadow_; }
  const std::vector<BoneListLine>& Lines(BoneList list) const {
    return list == BoneList::Skin ? skinLines_ : shadowLines_;
  }

 private:
  BoneList VisibleList() const {
    return editor_.State().EditTarget == 0 ? BoneList::Skin : BoneList::Shadow;
  }
  Model& TheModel() { return editor_.TheModel(); }
  // Re-assign and swap give the edited mesh's vertices only bones of its own skeleton: a refused
  // bone is named in a message box and true comes back.
  bool RefusedForEditedMesh(int32_t bone, bool useAliases);
  // Selects the active bone's row of the visible list, when it has one.
  void SelectActiveRow();

  Editor& editor_;
  BonePanelView& view_;
  std::vector<BoneListLine> skinLines_{{"NONE", 0}};
  std::vector<BoneListLine> shadowLines_{{"NONE", 0}};
  int16_t rememberedSkin_ = 0;
  int16_t rememberedShadow_ = 0;
  bool held_ = false;
};

}  // namespace kav
