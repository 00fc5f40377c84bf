#pragma once
// The pose in the window: the Viewing tab's test motions (lstAnimation, cmdPlay, cmdStop) played
// by a timer, and the active bone turned by hand with Ctrl+left drag in the Editing tab. The
// view draws, and picking reads, the model as it stands in that pose; the model itself is never
// changed by it, so what a pick assigns is the vertex, as always.
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/app_state.h"
#include "app/viewing_panel.h"
#include "weights/pose.h"
#include "weights/test_motions.h"

namespace kav {

class PoseControls : public QObject {
 public:
  // A motion steps one frame on every tick: 30 frames a second.
  static constexpr int TickMilliseconds = 33;
  // A Ctrl+drag turns the bone this many degrees per pixel of the pointer's way.
  static constexpr double DegreesPerPixel = 0.5;

  PoseControls(AppState& state, ViewingPanel& panel, std::function<void()> redraw, QObject* parent);

  // The motions of the open model's skeleton, by the names the bone lists show; the list goes
  // back to "NONE" and the pose to the bind pose.
  void RefillMotions();
  // Plays the chosen motion from its first frame, in a loop; nothing while "NONE" is chosen.
  void Play();
  // Ends a motion or a pose made by hand: the bind pose again.
  void Stop();
  bool Playing() const { return timer_->isActive(); }
  bool Posed() const { return !pose_.IsBind(); }
  int64_t Frame() const { return frame_; }
  const Pose& CurrentPose() const { return pose_; }

  // The model as the view shows it: the model itself in the bind pose, else its posed copy.
  const Model& Shown();

  // Ctrl+left drag in the Editing tab with a bone active turns that bone (and its children)
  // about the view's axes; a press that starts such a drag is taken (true), and so are its moves
  // and its release, which then neither orbit nor pick.
  bool HandPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x, float y);
  bool HandMove(float x, float y);
  bool HandRelease();

  // After a command: a change of what the pose stands on (the bones, the skin or the shadow
  // mesh) ends the pose and builds the motions again; a change of assignments keeps it.
  void ModelChanged();

 private:
  struct Footing {
    int32_t Bones = 0;
    int16_t Skin = 0, Shadow = 0;
    bool operator==(const Footing&) const = default;
  };
  Footing FootingNow() const;
  void Choose(int row);
  void Step();
  void TurnActiveBone(float dx, float dy);

  AppState& s_;
  ViewingPanel& panel_;
  std::function<void()> redraw_;
  QTimer* timer_;
  std::vector<TestMotion> motions_;
  int motion_ = -1;  // the chosen motion; -1 for "NONE"
  int64_t frame_ = 0;
  Pose pose_;
  Model posed_;
  Footing footing_;
  bool dragging_ = false;
  float lastX_ = 0, lastY_ = 0;
};

}  // namespace kav
