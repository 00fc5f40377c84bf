#pragma once
// tlbMain: the tool buttons of the view (select, arcrot, pan, zoom, and the Editing tab's brush,
// fill and lasso), of which one is down.
#include <QActionGroup>
#include <QToolBar>
#include <cstdint>
#include <functional>

namespace kav {

class ToolButtons {
 public:
  // choose runs with the tool (ToolSelect ... ToolZoom) whose button was clicked.
  ToolButtons(QWidget* client, std::function<void(int16_t tool)> choose);

  QToolBar* Bar() const { return tlbMain_; }
  // Puts the tool's button down (and the others up).
  void Mark(int16_t tool);
  // The axis cameras cannot be orbited: arcrot is greyed for them.
  void EnableOrbit(bool on);

 private:
  QToolBar* tlbMain_;
  QAction* toolAction_[7] = {};
};

}  // namespace kav
