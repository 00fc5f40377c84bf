/*
 * Lays out a fixed-size window around logic_, which holds the presets and the choices made. Clicks
 * go to logic_ first, and Sync() then copies the model path and the state of OK back into the
 * widgets. OK only calls OnOk, so closing or hiding the window after it is left to that callback.
 * The Ui and the dialog path are kept as references and must outlive the dialog.
 */
#include "app/frm_new.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/dialog_frame.h"
#include "app/form_font.h"
#include "app/text.h"

namespace kav {

NewDialog::NewDialog(Ui& ui, std::string& dialogPath, const std::string& programFolder,
                     QWidget* parent)
    : QDialog(parent), ui_(ui), dialogPath_(dialogPath) {
  setObjectName(QStringLiteral("frmNew"));
  setWindowTitle(QStringLiteral("New Dinosaur"));
  UseDialogFrame(this);
  // The widgets are placed by hand for this size: the list (4 + 225) and the OK button (164 + 65)
  // both end at 229, leaving the same 4 pixels as on the left. Changing the size means moving them
  // too.
  setFixedSize(233, 212);

  auto* label2 = new QLabel(QStringLiteral("Dinosaur skin model:"), this);
  label2->setObjectName(QStringLiteral("Label2"));
  label2->setGeometry(4, 3, 130, 13);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  browse->setObjectName(QStringLiteral("cmdBrowse"));
  browse->setGeometry(4, 20, 65, 25);
  txtModel_ = new QLineEdit(this);
  txtModel_->setObjectName(QStringLiteral("txtModel"));
  txtModel_->setReadOnly(true);
  txtModel_->setGeometry(76, 23, 153, 19);
  QPalette palette = txtModel_->palette();
  // Gives the read-only field the window's background colour, so that it does not look like a
  // place to type.
  palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Window));
  txtModel_->setPalette(palette);
  auto* label1 = new QLabel(QStringLiteral("Select dinosaur preset:"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(4, 50, 140, 13);
  lstPresets_ = new QListWidget(this);
  lstPresets_->setObjectName(QStringLiteral("lstPresets"));
  lstPresets_->setGeometry(4, 68, 225, 108);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  cancel->setGeometry(92, 182, 65, 25);
  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setGeometry(164, 182, 65, 25);

  UseFormFont(this);
  // The presets must be built before the list is filled. Rows are added in the order of Presets(),
  // so a row number can serve as the preset's index in ClickPreset().
  logic_.Build(programFolder, ui_);
  for (const PresetEntry& p : logic_.Presets()) lstPresets_->addItem(Latin1(p.DisplayName));
  Sync();

  connect(browse, &QPushButton::clicked, this, &NewDialog::Browse);
  // The selection, not the current line: tabbing into the list makes its first line current
  // without selecting it.
  connect(lstPresets_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> selected = lstPresets_->selectedItems();
    // An emptied selection is passed on as -1.
    logic_.ClickPreset(selected.isEmpty() ? -1 : lstPresets_->row(selected.first()));
    Sync();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, hence the test.
    if (OnOk) OnOk();
  });
}

// User input stays held back while the pending events run, so no click reaches the dialog between
// the choice and Sync(). When nothing was chosen, the widgets are left as they are.
void NewDialog::Browse() {
  bool chosen = logic_.Browse(ui_, dialogPath_);
  // The file dialog has just closed: let the window repaint what it covered.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (chosen) Sync();
}

void NewDialog::Sync() {
  txtModel_->setText(Latin1(logic_.ModelPath()));
  cmdOK_->setEnabled(logic_.OkEnabled());
}

}  // namespace kav
