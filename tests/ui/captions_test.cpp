// Every caption, label and button text of the windows shows whole, measured with the fonts this
// system really draws with (the requested ones may be absent and another family stand in;
// scripts/setup installs DejaVu Sans, which stands in on a plain Debian system).
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>

#include "app/about_box.h"
#include "app/frm_choosers.h"
#include "app/frm_mirror.h"
#include "app/frm_new.h"
#include "app/gl_info_dialog.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

QString Shown(QString text) {
  text.remove(QLatin1Char('\r'));
  // "&&" shows one ampersand; a single one marks the access letter and is not drawn.
  return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
      .remove(QLatin1Char('&'))
      .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Where the text of a button is drawn, as its style lays it out.
QRect ButtonTextRect(const QAbstractButton& b) {
  QStyleOptionButton option;
  option.initFrom(&b);
  option.text = b.text();
  QStyle::SubElement part = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QRadioButton*>(&b)) part = QStyle::SE_RadioButtonContents;
  if (qobject_cast<const QCheckBox*>(&b)) part = QStyle::SE_CheckBoxContents;
  return b.style()->subElementRect(part, &option, &b);
}

std::string Describe(const QWidget& w, const QString& text, QSize need, QSize room) {
  return w.window()->objectName().toStdString() + "/" + w.objectName().toStdString() + " \"" +
         text.toStdString() + "\" needs " + std::to_string(need.width()) + "x" +
         std::to_string(need.height()) + ", has " + std::to_string(room.width()) + "x" +
         std::to_string(room.height()) + " (" + w.fontInfo().family().toStdString() + " " +
         std::to_string(w.fontInfo().pixelSize()) + "px)";
}

// Every visible text of root and its children that its control cuts.
std::vector<std::string> ClippedTexts(QWidget* root) {
  std::vector<std::string> clipped;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!w->isVisible()) continue;
    const QFontMetrics metrics = w->fontMetrics();
    auto check = [&](const QString& text, QSize need, QRect room) {
      if (need.width() > room.width() || need.height() > room.height())
        clipped.push_back(Describe(*w, text, need, room.size()));
    };
    // The tool bar's buttons show only their pictures.
    if (auto* tool = qobject_cast<QToolButton*>(w);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
      continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
      const QString text = Shown(b->text());
      check(text, QSize(metrics.horizontalAdvance(text), metrics.height()), ButtonTextRect(*b));
    } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
      const QString text = Shown(l->text());
      const QRect room =
          l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
      const int flags = l->wordWrap() ? Qt::TextWordWrap : 0;
      const QRect bounds = l->wordWrap() ? QRect(0, 0, room.width(), 1 << 20) : QRect();
      check(text, metrics.boundingRect(bounds, flags, text).size(), room);
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i) {
        const QString text = Shown(bar->tabText(i));
        const QRect tab = bar->tabRect(i);
        check(text, QSize(metrics.horizontalAdvance(text), metrics.height()), tab);
        if (!bar->rect().contains(tab)) clipped.push_back(Describe(*w, text, {}, bar->size()));
      }
    }
  }
  return clipped;
}

using Captions = WindowTest;

TEST_F(Captions, TheMainWindowShowsEveryTextWholeOnBothTabs) {
  Start(kExample);
  auto* tabs = window->findChild<QTabWidget*>("tabMain");
  for (int tab : {0, 1}) {
    tabs->setCurrentIndex(tab);
    Settle();
    EXPECT_EQ(ClippedTexts(window.get()), std::vector<std::string>{}) << "tab " << tab;
  }
  // The Shadow Mesh list's bones in the Editing tab, and the status texts.
  window->findChildren<QRadioButton*>("optShadow").back()->click();
  Settle();
  EXPECT_EQ(ClippedTexts(window.get()), std::vector<std::string>{});
}

TEST_F(Captions, TheDialogsShowEveryTextWhole) {
  Start();
  std::filesystem::create_directory(programFolder / "presets");
  std::string dialogPath;
  std::vector<std::unique_ptr<QDialog>> dialogs;
  dialogs.push_back(std::make_unique<frmAbout>(window.get(), window->windowIcon(), nullptr));
  dialogs.push_back(
      std::make_unique<NewDialog>(ui, dialogPath, programFolder.Path(), window.get()));
  dialogs.push_back(std::make_unique<MirrorDialog>(window.get()));
  dialogs.push_back(std::make_unique<WeightsModeDialog>(window.get()));
  dialogs.push_back(std::make_unique<ListChooserDialog>(
      "frmBones", "Bones", "lstBones", QStringList{"NONE", "Left Thigh"}, 0, window.get()));
  dialogs.push_back(
      std::make_unique<frmGLInfo>(window.get(), GLInfo{"Mesa",
                                                       "llvmpipe (LLVM 15.0.6, 256 bits)",
                                                       "4.5 (Compatibility Profile) Mesa 22.3.6",
                                                       {"GL_ARB_multitexture"}}));
  for (auto& dialog : dialogs) {
    dialog->show();
    Settle();
    EXPECT_EQ(ClippedTexts(dialog.get()), std::vector<std::string>{})
        << dialog->objectName().toStdString();
    dialog->hide();
  }
}

}  // namespace
}  // namespace kav::test
