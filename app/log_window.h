#pragma once
// The Info Log: a growing plain-text log in its own window. Closing it by its close box only
// hides it, so nothing logged is lost, until the program shuts down.
#include <QPlainTextEdit>
#include <QRect>
#include <QWidget>
#include <string>
#include <string_view>

namespace kav {

class frmLog : public QWidget {
  Q_OBJECT
 public:
  explicit frmLog(QWidget* owner);

  void AppendLine(std::string_view text);
  // Brings the log up. The log that comes up by itself (after a load, a listing or a console
  // command) leaves the keyboard with the window the user works in; asked for by its menu
  // entry, it takes it.
  void ShowLog(bool takeFocus = false);
  void Clear();
  // The whole log, every line ended by CR LF.
  std::string Text() const;
  // The line logged last, empty without any.
  std::string LastLine() const;
  // From now on closing really closes (shut-down).
  void AllowClose() { allowClose_ = true; }

  // Where the log's frame (of the given outer size) first stands: beside the owner's frame, on
  // its right where the screen has the room, else on its left, else below it (as high as the
  // room there allows, down to a least height, and over the owner's foot where even that does
  // not fit). Always inside the screen's area where the log fits on it at all.
  static QRect PlaceBeside(const QRect& owner, QSize outer, const QRect& screen);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceFirstTime();

  QPlainTextEdit* txtLog_;
  int lineCount_ = 0;  // an empty first line leaves the document looking empty
  bool allowClose_ = false;
  bool placed_ = false;
};

}  // namespace kav
