#pragma once
// The window's message boxes, input boxes and file dialogs.
#include <QWidget>

#include "platform/ui.h"

namespace kav {

class QtUi : public Ui {
 public:
  explicit QtUi(QWidget* parent) : parent_(parent) {}

  MsgAnswer MessageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                       std::string_view title = {}) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  std::optional<std::string> OpenFileDialog(std::string_view title, std::string_view filter,
                                            std::string_view initialPath) override;
  std::optional<std::string> SaveFileDialog(std::string_view title, std::string_view filter,
                                            std::string_view initialPath,
                                            std::string_view fileName) override;

 private:
  QWidget* parent_;
};

// Lets the window repaint after a dialog or during a long operation, without taking the
// user's input, so that no second command starts in the middle of one.
void RepaintPending();

}  // namespace kav
