/*
 * Shows an already collected GLInfo as text lines above a list of extensions. The constructor
 * copies it into the widgets and makes no OpenGL calls, so no context has to be current here.
 */
#include "app/gl_info_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_frame.h"
#include "app/text.h"

namespace kav {

frmGLInfo::frmGLInfo(QWidget* owner, const GLInfo& info) : QDialog(owner, DialogFrame(false)) {
  setObjectName("frmGLInfo");
  setWindowTitle("OpenGL Info");
  auto* layout = new QVBoxLayout(this);
  // Each call appends to the layout, so the order of the calls is the order on screen.
  auto label = [&](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    // Lets the user select and copy the text, for instance into a report.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(l);
  };
  label("labVendor", "Vendor: " + Latin1(info.Vendor));
  label("labRenderer", "Renderer: " + Latin1(info.Renderer));
  label("labVersion", "Version: " + Latin1(info.Version));
  label("Label1", "Supported extensions:");
  auto* list = new QListWidget(this);
  list->setObjectName("lstExtensions");
  for (const std::string& e : info.Extensions) list->addItem(Latin1(e));
  layout->addWidget(list);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("cmdClose");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(420, 360);
}

}  // namespace kav
