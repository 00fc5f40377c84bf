#pragma once
// The one place where Qt's keys become the window-system key codes the view keys are named by.
#include <Qt>
#include <cstdint>

namespace kav {

// Letters give their upper-case code whatever the shift state; keypad digits give the keypad
// codes, not the digit row's. Keys without a code give KeyCode::None.
int32_t WindowKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace kav
