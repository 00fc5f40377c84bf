/*
 * Checks a table of Qt keys and modifiers against the codes that WindowKeyCode gives for them.
 * Letters and top-row digits map to their character codes, and a key with no counterpart gives 0.
 */
#include "app/key_codes.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

// Function keys count up from 112, so F11 is 112 + 10 = 122 and F24 is 112 + 23 = 135; holding
// Ctrl changes nothing. The keypad modifier does matter for digits: keypad 1 is 97, while the top
// row runs from 48. Both Return and the keypad's Enter give 13.
TEST(WindowKeyCodes, QtKeysBecomeTheWindowSystemsCodes) {
  struct Case {
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    int32_t Code;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, 65},
      {Qt::Key_B, Qt::ShiftModifier, 66},
      {Qt::Key_W, Qt::NoModifier, 87},
      {Qt::Key_Z, Qt::NoModifier, 90},
      {Qt::Key_0, Qt::NoModifier, 48},
      {Qt::Key_2, Qt::NoModifier, 50},
      {Qt::Key_9, Qt::NoModifier, 57},
      {Qt::Key_1, Qt::KeypadModifier, 97},
      {Qt::Key_F1, Qt::NoModifier, 112},
      {Qt::Key_F11, Qt::NoModifier, 122},
      {Qt::Key_F11, Qt::ControlModifier, 122},
      {Qt::Key_F24, Qt::NoModifier, 135},
      {Qt::Key_Control, Qt::ControlModifier, 17},
      {Qt::Key_Shift, Qt::ShiftModifier, 16},
      {Qt::Key_Alt, Qt::AltModifier, 18},
      {Qt::Key_Escape, Qt::NoModifier, 27},
      {Qt::Key_Space, Qt::NoModifier, 32},
      {Qt::Key_Return, Qt::NoModifier, 13},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Left, Qt::NoModifier, 37},
      {Qt::Key_Up, Qt::NoModifier, 38},
      {Qt::Key_Right, Qt::NoModifier, 39},
      {Qt::Key_Down, Qt::NoModifier, 40},
      {Qt::Key_Delete, Qt::NoModifier, 46},
      {Qt::Key_Exclam, Qt::ShiftModifier, 0},
      {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowKeyCode(c.QtKey, c.Modifiers), c.Code) << "Qt key 0x" << std::hex << c.QtKey;
}

}  // namespace
}  // namespace kav
