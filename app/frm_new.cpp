#include "app/frm_new.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/files.h"

namespace kav {
namespace {

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
std::string Bytes(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace

NewDialog::NewDialog(Ui& ui, std::string& dialogPath, const std::string& presetsFolder,
                     const std::optional<std::vector<std::string>>& presetNames, QWidget* parent)
    : QDialog(parent), ui_(ui), dialogPath_(dialogPath), presetsFolder_(presetsFolder) {
  setObjectName(QStringLiteral("frmNew"));
  setWindowTitle(QStringLiteral("New Dinosaur"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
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
  cmdOK_->setEnabled(false);

  if (presetNames) {
    for (const std::string& name : *presetNames) lstPresets_->addItem(Latin1(name));
  } else {
    std::string folder = presetsFolder_;
    for (char& c : folder)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    ui_.MessageBox("Folder \"" + folder + "\" does not exist.\nCannot generate list of presets.",
                   MsgIcon::Exclamation, MsgButtons::Ok);
  }

  connect(browse, &QPushButton::clicked, this, &NewDialog::Browse);
  connect(lstPresets_, &QListWidget::itemClicked, this, [this] { UpdateOk(); });
  connect(lstPresets_, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    outcome_ = Outcome::Cancelled;
    reject();
  });
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    bool loaded = LoadBoth && LoadBoth(SelectedPresetFile(), SkinFile());
    outcome_ = loaded ? Outcome::Loaded : Outcome::Failed;
    if (loaded) accept();
    else hide();
  });
}

void NewDialog::Browse() {
  auto chosen = ui_.OpenFileDialog("Dinosaur Skin Model File",
                                   "Varnholt Models (*.vhm)|*.vhm|All Files (*.*)|*.*",
                                   dialogPath_);
  QCoreApplication::processEvents();
  if (!chosen) return;
  dialogPath_ = *chosen;
  txtModel_->setText(Latin1(*chosen));
  if (lstPresets_->currentItem() && lstPresets_->currentItem()->isSelected())
    cmdOK_->setEnabled(true);
}

void NewDialog::UpdateOk() {
  // Once enabled, OK stays enabled for the life of the dialog.
  if (!txtModel_->text().isEmpty() && lstPresets_->currentRow() >= 0) cmdOK_->setEnabled(true);
}

std::string NewDialog::SkinFile() const { return Bytes(txtModel_->text()); }

std::string NewDialog::SelectedPresetFile() const {
  QListWidgetItem* item = lstPresets_->currentItem();
  if (!item) return {};
  // Listed names may carry ".PRESET" in any case; find the file as it is on disk.
  std::string path = presetsFolder_ + "/" + Bytes(item->text()) + ".preset";
  std::string found = LocateFile(path);
  return found.empty() ? path : found;
}

NewDialog::Outcome NewDialog::Run() {
  outcome_ = Outcome::Cancelled;
  exec();
  return outcome_;
}

}  // namespace kav
