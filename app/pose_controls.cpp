#include "app/pose_controls.h"

#include "app/text.h"

namespace kav {

PoseControls::PoseControls(AppState& state, ViewingPanel& panel, std::function<void()> redraw,
                           QObject* parent)
    : QObject(parent), s_(state), panel_(panel), redraw_(std::move(redraw)) {
  timer_ = new QTimer(this);
  timer_->setObjectName("tmrAnimation");
  timer_->setInterval(TickMilliseconds);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, [this] { Step(); });
  connect(panel_.PlayButton(), &QPushButton::clicked, this, [this] { Play(); });
  connect(panel_.StopButton(), &QPushButton::clicked, this, [this] { Stop(); });
  connect(panel_.Animations(), &QListWidget::currentRowChanged, this,
          [this](int row) { Choose(row); });
  footing_ = FootingNow();
}

PoseControls::Footing PoseControls::FootingNow() const {
  return {s_.TheModel.BoneCount(), s_.TheModel.SkinMesh, s_.TheModel.ShadowMesh};
}

void PoseControls::RefillMotions() {
  Stop();
  motions_ = BuildTestMotions(s_.TheModel, s_.Options.Aliases);
  footing_ = FootingNow();
  QListWidget* list = panel_.Animations();
  {
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItem("NONE");
    for (const TestMotion& m : motions_) list->addItem(DisplayText(m.Name));
    list->setCurrentRow(0);
  }
  motion_ = -1;
}

void PoseControls::Choose(int row) {
  motion_ = row >= 1 && row <= static_cast<int>(motions_.size()) ? row - 1 : -1;
  if (motion_ < 0) {
    Stop();
    return;
  }
  // Another motion while one plays takes over from its first frame.
  if (Playing()) {
    frame_ = 0;
    Step();
  }
}

void PoseControls::Play() {
  if (motion_ < 0 || !s_.Doc.FileOpen) return;
  frame_ = 0;
  pose_ = MotionPose(s_.TheModel, motions_[static_cast<size_t>(motion_)], frame_);
  timer_->start();
  redraw_();
}

void PoseControls::Stop() {
  timer_->stop();
  dragging_ = false;
  frame_ = 0;
  const bool wasPosed = Posed();
  pose_.Clear();
  if (wasPosed) redraw_();
}

void PoseControls::Step() {
  if (motion_ < 0) return;
  ++frame_;
  pose_ = MotionPose(s_.TheModel, motions_[static_cast<size_t>(motion_)], frame_);
  redraw_();
}

const Model& PoseControls::Shown() {
  if (pose_.IsBind()) return s_.TheModel;
  PoseModel(s_.TheModel, s_.Edit, pose_, posed_);
  return posed_;
}

bool PoseControls::HandPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x,
                             float y) {
  if (button != Qt::LeftButton || !(modifiers & Qt::ControlModifier) || s_.View.ActiveTab != 1 ||
      !s_.Doc.FileOpen || !s_.TheModel.IsValidBone(s_.Edit.ActiveBone))
    return false;
  // A motion that plays stops where it stands; the hand goes on from that pose.
  timer_->stop();
  dragging_ = true;
  lastX_ = x;
  lastY_ = y;
  return true;
}

bool PoseControls::HandMove(float x, float y) {
  if (!dragging_) return false;
  TurnActiveBone(x - lastX_, y - lastY_);
  lastX_ = x;
  lastY_ = y;
  redraw_();
  return true;
}

bool PoseControls::HandRelease() {
  if (!dragging_) return false;
  dragging_ = false;
  return true;
}

void PoseControls::TurnActiveBone(float dx, float dy) {
  const Camera* camera = s_.View.Cameras.At(s_.View.CurrentCamera);
  const int16_t bone = s_.Edit.ActiveBone;
  if (!camera || !s_.TheModel.IsValidBone(bone) || (dx == 0 && dy == 0)) return;
  // The camera turns the model by AngleX about X after AngleY about Y; the view's axes in the
  // model's frame are the rows of that turn.
  const Rotation view =
      AxisRotation({1, 0, 0}, camera->AngleX) * AxisRotation({0, 1, 0}, camera->AngleY);
  const Rotation back = Transposed(view);
  const Point3 right = Turned(back, {1, 0, 0}), up = Turned(back, {0, 1, 0});
  // Dragging right swings the near side to the right, dragging down tips the top towards the
  // viewer (window y grows downwards).
  const Rotation drag =
      AxisRotation(up, dx * DegreesPerPixel) * AxisRotation(right, dy * DegreesPerPixel);
  // The drag turns the bone as the user sees it, after its parents' turns: in the bone's own
  // terms that is the drag seen through the parents' turn.
  const List1<BoneFrame> frames = PoseFrames(s_.TheModel, s_.Edit, pose_);
  const Rotation& own = pose_.TurnOf(bone);
  const Rotation parents = frames[bone].Linear * Transposed(own);
  TurnBone(s_.TheModel, pose_, bone, Transposed(parents) * drag * parents * own);
}

void PoseControls::ModelChanged() {
  if (FootingNow() == footing_) return;
  RefillMotions();
}

}  // namespace kav
