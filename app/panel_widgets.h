#pragma once
// The small builders the window's panels are made with: named controls at fixed places, in the
// fonts the places were made for.
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <utility>
#include <vector>

namespace kav {

// 8.25 points at 96 dots per inch.
QFont Font(const char* family);
// The panels' places were made for a narrower font than the one that stands in for it here;
// one pixel less keeps the captions inside them.
QFont PanelFont();

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                    int h);
QRadioButton* Option(QWidget* parent, const char* name, int index, const char* caption, int x,
                     int y, int w, int h);
QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h);
// Two option buttons side by side share their width. Where the font in effect needs more room
// for one caption than its place gives, the split moves so that both show whole.
void ShareWidth(QRadioButton* left, QRadioButton* right);
// Gives the frame the look of a panel: the panel font and the button-face colour.
void MakePanel(QWidget* frame, int w, int h);
// Sets the panel font on every control of the panel: the toolkit's per-kind fonts would win
// over the inherited one.
void SetPanelFonts(QWidget* panel);

// A panel taller than the one its places were made for: its lists take the extra height, the
// controls below them move down with it. With no extra height every control stands where it was
// made. Made once the panel's controls are in their places.
class PanelStretch {
 public:
  PanelStretch(QWidget* panel, std::vector<QWidget*> lists);
  void Apply(int extraHeight);

 private:
  QWidget* panel_;
  QSize base_;
  std::vector<QWidget*> lists_;
  int listsBottom_ = 0;
  std::vector<std::pair<QWidget*, QRect>> controls_;
};

}  // namespace kav
