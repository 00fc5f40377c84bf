/*
 * Maps a key by its range where the codes run in sequence, then by a table search, and gives None
 * when neither matches. It holds no state, and the keypad modifier is the one modifier that
 * affects the result.
 */
#include "app/key_codes.h"

#include <utility>

#include "viewport/view_input.h"

namespace kav {

int32_t WindowKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The offset carries over: Key_C lies 2 past Key_A, so it gives LetterA + 2.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return KeyCode::LetterA + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    const int32_t digit = qtKey - Qt::Key_0;
    // Qt reports Key_5 for both the digit row and the keypad; just the modifier tells Numpad0 + 5
    // from Digit0 + 5.
    return (modifiers & Qt::KeypadModifier) ? KeyCode::Numpad0 + digit : KeyCode::Digit0 + digit;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return KeyCode::F1 + (qtKey - Qt::Key_F1);
  // Shift+Tab arrives as Backtab and the keypad's Enter as Key_Enter, so each shares a code with
  // its main key.
  static constexpr std::pair<int, int32_t> named[] = {
      {Qt::Key_Backspace, KeyCode::Backspace},
      {Qt::Key_Tab, KeyCode::Tab},
      {Qt::Key_Backtab, KeyCode::Tab},
      {Qt::Key_Return, KeyCode::Return},
      {Qt::Key_Enter, KeyCode::Return},
      {Qt::Key_Shift, KeyCode::Shift},
      {Qt::Key_Control, KeyCode::Control},
      {Qt::Key_Alt, KeyCode::Alt},
      {Qt::Key_Pause, KeyCode::Pause},
      {Qt::Key_CapsLock, KeyCode::CapsLock},
      {Qt::Key_Escape, KeyCode::Escape},
      {Qt::Key_Space, KeyCode::Space},
      {Qt::Key_PageUp, KeyCode::PageUp},
      {Qt::Key_PageDown, KeyCode::PageDown},
      {Qt::Key_End, KeyCode::End},
      {Qt::Key_Home, KeyCode::Home},
      {Qt::Key_Left, KeyCode::Left},
      {Qt::Key_Up, KeyCode::Up},
      {Qt::Key_Right, KeyCode::Right},
      {Qt::Key_Down, KeyCode::Down},
      {Qt::Key_Insert, KeyCode::Insert},
      {Qt::Key_Delete, KeyCode::Delete},
  };
  for (auto [qt, code] : named)
    if (qt == qtKey) return code;
  return KeyCode::None;
}

}  // namespace kav
