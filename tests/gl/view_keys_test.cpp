/*
 * Runs a table of key codes through ViewKeyFor and compares each returned action with the expected
 * one. Every row gets a fresh ViewState, so no row depends on an earlier one. Only the choice of
 * action is checked, not its effect, so no GL context is set up.
 */
#include <gtest/gtest.h>

#include "viewport/view_input.h"

namespace kav {
namespace {

ViewKeyAction Cam(int16_t c) { return {ViewKeyAct::Camera, c}; }
ViewKeyAction Tool(int16_t t) { return {ViewKeyAct::Tool, t}; }

TEST(ViewKeys, EachKeyActsByTheTable) {
  struct Case {
    int32_t Key;
    // The camera before the key press: C steps from 7 to 8 and wraps from 8 to 1, while B goes to
    // 4 from 1 but swaps 4 and 8.
    int16_t Camera;
    bool Wireframe;
    // An empty {} is a default-constructed action, expected where the key does nothing, as for '2'
    // on cameras 3 and 8.
    ViewKeyAction Expected;
  } cases[] = {
      {17, 1, false, {ViewKeyAct::HoldCtrl}},
      {'C', 1, false, Cam(2)},
      {'C', 7, false, Cam(8)},
      {'C', 8, false, Cam(1)},
      {'P', 5, false, Cam(1)},
      {'O', 1, false, Cam(2)},
      {'F', 1, false, Cam(3)},
      {'B', 1, false, Cam(4)},
      {'B', 4, false, Cam(8)},
      {'B', 8, false, Cam(4)},
      {'L', 1, false, Cam(5)},
      {'R', 1, false, Cam(6)},
      {'T', 1, false, Cam(7)},
      {'W', 1, false, {ViewKeyAct::Wireframe}},
      {'W', 1, true, {ViewKeyAct::Solid}},
      {'V', 1, false, {ViewKeyAct::CullVertices}},
      {'V', 1, true, {ViewKeyAct::CullVertices}},
      {'1', 3, false, Tool(0)},
      {'2', 1, false, Tool(1)},
      {'2', 2, false, Tool(1)},
      {'2', 3, false, {}},
      {'2', 8, false, {}},
      {'3', 1, false, Tool(2)},
      {'4', 1, false, Tool(3)},
      {122, 1, false, {ViewKeyAct::Console}},
      // Lower-case letters, keypad digits, other F-keys and arrows are not view keys.
      {'c', 1, false, {}},
      {97, 1, false, {}},
      {121, 1, false, {}},
      {37, 1, false, {}},
      {0, 1, false, {}},
  };
  for (const Case& c : cases) {
    ViewState view;
    view.CurrentCamera = c.Camera;
    view.ViewWireframe = c.Wireframe;
    ViewKeyAction got = ViewKeyFor(c.Key, view);
    // EXPECT, not ASSERT, lets the remaining rows run after a mismatch.
    EXPECT_EQ(got, c.Expected) << "key " << c.Key << " on camera " << c.Camera << ": act "
                               << static_cast<int>(got.Act) << " value " << got.Value;
  }
}

}  // namespace
}  // namespace kav
