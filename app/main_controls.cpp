// frmMain: the controls of the client area, placed as the layout rule keeps them.
#include "app/blank_view.h"
#include "app/drawings.h"
#include "app/gl_view.h"
#include "app/main_window.h"
#include "app/panel_widgets.h"

namespace kav {

// Builds the client area in the order its pieces depend on each other: the view first, then the
// tabs, the two panels, the tool buttons and the status panels, and last the layout and the key
// routing that refer to them. The constructor runs it before it makes the pose controls, the view
// commands and the report's widgets, since those take the panel, tools, view and status built
// here. Two pointers stand for the view: view_ is the widget laid out, picMain_ the GLView that is
// drawn through.
void frmMain::BuildControls() {
  setFont(Font("Tahoma"));
  client_ = new ClientArea(this);
  setCentralWidget(client_);

  if (OpenGLAvailable()) {
    picMain_ = Named(new GLView(*this, client_), "picMain");
    view_ = picMain_;
  } else {
    // Without OpenGL the GLView has no parent, so detachedView_ owns it. picMain_ still points at
    // an object for calls such as RenderFrame, and Start recognises this case by view_ differing
    // from picMain_.
    detachedView_ = std::make_unique<GLView>(*this, nullptr);
    picMain_ = detachedView_.get();
    view_ = Named(new BlankView(client_), "picMain");
  }
  tabMain_ = Named(new QTabWidget(client_), "tabMain");
  tabMain_->addTab(new QWidget, "Viewing");
  tabMain_->addTab(new QWidget, "Editing");
  // TabClicked tells the tabs apart by this data, not by index or caption.
  tabMain_->tabBar()->setTabData(0, "view");
  tabMain_->tabBar()->setTabData(1, "edit");
  // Connected only after the tabs are added: adding the first tab already emits currentChanged,
  // and TabClicked uses both panels, which do not exist yet.
  connect(tabMain_, &QTabWidget::currentChanged, this, &frmMain::TabClicked);
  fraViewing_ = new ViewingPanel(client_);
  fraEditing_ = new EditingPanel(
      doc_.Commands(), {askMirror_, state_.Doc.DialogPath, [this] { RenderFrame(); }, &state_.View},
      client_);
  tools_ = std::make_unique<ToolButtons>(client_, [this](int16_t tool) { SetToolMode(tool); });
  status_ = std::make_unique<StatusPanels>(client_);
  client_->SetParts({view_, tabMain_, fraViewing_, fraEditing_, tools_->Bar(), status_.get(),
                     [this](int extraHeight) {
                       fraViewing_->Stretch(extraHeight);
                       fraEditing_->Stretch(extraHeight);
                     }});

  // The tools' pointer pictures, kept as the invisible images that hold them.
  const std::pair<const char*, ToolPicture> images[] = {{"imgSelect", ToolPicture::Select},
                                                        {"imgArcrot", ToolPicture::Arcrot},
                                                        {"imgPan1", ToolPicture::Pan},
                                                        {"imgPan2", ToolPicture::PanGrab},
                                                        {"imgZoom", ToolPicture::Zoom}};
  for (auto [name, picture] : images) {
    auto* image = Named(new QLabel(client_), name);
    image->setPixmap(CursorPicture(picture));
    image->hide();
  }

  // View keys work whichever of these has the focus; the lists keep theirs.
  input_ = new WindowInput(
      this, {[this](const std::string& path) { DropFile(path); },
             [this](QWheelEvent* event) { ViewWheel(event); },
             [this](int key, Qt::KeyboardModifiers modifiers) { ViewKeyDown(key, modifiers); },
             [this] { ViewKeyUp(); }});
  // children() yields direct children only, whereas findChildren below searches at every depth.
  for (QObject* w : fraViewing_->children())
    if (auto* button = qobject_cast<QPushButton*>(w)) input_->ShareKeys(button);
  for (QWidget* w : fraEditing_->findChildren<QWidget*>())
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w)) input_->ShareKeys(w);
  input_->ShareKeys(tabMain_);
  input_->ShareKeys(tabMain_->tabBar());
  // The wheel over the tab headers zooms, as everywhere else in the window, rather than
  // switching tabs.
  input_->TakeWheel(tabMain_->tabBar());
  input_->KeepKeys(fraViewing_->Animations());
  for (QListWidget* list : fraEditing_->findChildren<QListWidget*>()) input_->KeepKeys(list);

  for (QWidget* w : std::initializer_list<QWidget*>{tabMain_, tabMain_->tabBar()})
    w->setFont(Font("Tahoma"));
  status_->SetFont(Font("Tahoma"));
}

}  // namespace kav
