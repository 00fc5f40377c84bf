#pragma once
// The Info Log: a growing plain-text log in its own window. Closing it by its close box only
// hides it, so nothing logged is lost, until the program shuts down.
#include <QPlainTextEdit>
#include <QWidget>
#include <string>
#include <string_view>

namespace kav {

class frmLog : public QWidget {
  Q_OBJECT
 public:
  explicit frmLog(QWidget* owner);

  void AppendLine(std::string_view text);
  void ShowLog();
  void Clear();
  // The whole log, every line ended by CR LF.
  std::string Text() const;
  // From now on closing really closes (shut-down).
  void AllowClose() { allowClose_ = true; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPlainTextEdit* txtLog_;
  int lineCount_ = 0;  // an empty first line leaves the document looking empty
  bool allowClose_ = false;
};

}  // namespace kav
