// frmMain: the controls of the client area, placed as the layout rule keeps them.
#include <QActionGroup>
#include <QApplication>
#include <QStatusBar>

#include "app/blank_view.h"
#include "app/drawings.h"
#include "app/gl_view.h"
#include "app/main_window.h"

namespace kav {
namespace {

// 8.25 points at 96 dots per inch.
QFont Font(const char* family) {
  QFont font(family);
  font.setPixelSize(11);
  return font;
}

// The panels' places were made for a narrower font than the one that stands in for it here;
// one pixel less keeps the captions inside them.
QFont PanelFont() {
  QFont font = Font("MS Sans Serif");
  font.setPixelSize(10);
  return font;
}

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                    int h) {
  auto* b = Named(new QPushButton(caption, parent), name);
  b->setGeometry(x, y, w, h);
  return b;
}

QRadioButton* Option(QWidget* parent, const char* name, int index, const char* caption, int x,
                     int y, int w, int h) {
  auto* o = Named(new QRadioButton(caption, parent), name);
  o->setProperty("index", index);
  o->setGeometry(x, y, w, h);
  return o;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h) {
  auto* l = Named(new QLabel(caption, parent), name);
  // Where the substitute font is wider than the one the places were made for, the caption
  // keeps its whole width rather than being cut.
  l->setGeometry(x, y, std::max(w, l->sizeHint().width()), h);
  return l;
}

// Two option buttons side by side share their width. Where the font in effect needs more room
// for one caption than its place gives, the split moves so that both show whole.
void ShareWidth(QRadioButton* left, QRadioButton* right) {
  const int need0 = left->sizeHint().width(), need1 = right->sizeHint().width();
  if (need0 <= left->width() && need1 <= right->width()) return;
  const int width = left->width() + right->width();
  const int split = std::max(need0, std::min(left->width(), width - need1));
  left->setGeometry(left->x(), left->y(), split, left->height());
  right->setGeometry(left->x() + split, right->y(), width - split, right->height());
}

QWidget* Panel(QWidget* parent, const char* name, int w, int h) {
  auto* f = Named(new QFrame(parent), name);
  f->setFont(PanelFont());
  f->resize(w, h);
  f->setAutoFillBackground(true);
  f->setBackgroundRole(QPalette::Button);  // the button-face colour
  f->setStyleSheet("QRadioButton { spacing: 2px; }");
  return f;
}

}  // namespace

void frmMain::BuildControls() {
  setFont(Font("Tahoma"));
  client_ = new QWidget(this);
  client_->setObjectName("frmMainClient");
  setCentralWidget(client_);
  client_->installEventFilter(this);

  if (OpenGLAvailable()) {
    picMain_ = Named(new GLView(*this, client_), "picMain");
    view_ = picMain_;
  } else {
    detachedView_ = std::make_unique<GLView>(*this, nullptr);
    picMain_ = detachedView_.get();
    view_ = Named(new BlankView(client_), "picMain");
  }
  tabMain_ = Named(new QTabWidget(client_), "tabMain");
  tabMain_->addTab(new QWidget, "Viewing");
  tabMain_->addTab(new QWidget, "Editing");
  tabMain_->tabBar()->setTabData(0, "view");
  tabMain_->tabBar()->setTabData(1, "edit");
  connect(tabMain_, &QTabWidget::currentChanged, this, &frmMain::TabClicked);
  BuildViewingPanel();
  BuildEditingPanel();
  BuildToolbar();
  BuildStatusBar();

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
  for (QObject* w : fraViewing_->children())
    if (qobject_cast<QPushButton*>(w)) w->installEventFilter(this);
  for (QObject* w : fraEditing_->findChildren<QWidget*>())
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w))
      w->installEventFilter(this);
  tabMain_->installEventFilter(this);
  tabMain_->tabBar()->installEventFilter(this);
  for (QListWidget* list : {lstAnimation_, lstSkinBones_, lstShadowBones_})
    list->installEventFilter(this);

  // Set on every control: the toolkit's per-kind fonts would win over the inherited one.
  for (QWidget* panel : {fraViewing_, fraEditing_})
    for (QWidget* w : panel->findChildren<QWidget*>()) w->setFont(PanelFont());
  ShareWidth(optShadow_[0], optShadow_[1]);
  for (QWidget* w : std::initializer_list<QWidget*>{tabMain_, tabMain_->tabBar(), tlbMain_,
                                                    stsMain_, panelToolHelp_, panelProgress_})
    w->setFont(Font("Tahoma"));
}

void frmMain::BuildViewingPanel() {
  fraViewing_ = Panel(client_, "fraViewing", 163, 345);
  Label(fraViewing_, "Label2", "Animation:", 0, 0, 51, 13);
  lstAnimation_ = Named(new QListWidget(fraViewing_), "lstAnimation");
  lstAnimation_->setGeometry(0, 16, 163, 186);
  Button(fraViewing_, "cmdPlay", "Play", 0, 208, 79, 25);
  Button(fraViewing_, "cmdStop", "Stop", 84, 208, 79, 25);
}

void frmMain::BuildEditingPanel() {
  fraEditing_ = Panel(client_, "fraEditing", 163, 377);
  fraEditing_->hide();
  optShadow_[0] = Option(fraEditing_, "optShadow", 0, "Skin Mesh", 0, 0, 82, 25);
  optShadow_[1] = Option(fraEditing_, "optShadow", 1, "Shadow Mesh", 82, 0, 81, 25);
  optShadow_[0]->setChecked(true);
  Label(fraEditing_, "labMisc", "Active Bone:", 0, 32, 61, 13);
  lstSkinBones_ = Named(new QListWidget(fraEditing_), "lstSkinBones");
  lstShadowBones_ = Named(new QListWidget(fraEditing_), "lstShadowBones");
  for (QListWidget* list : {lstSkinBones_, lstShadowBones_}) {
    list->setGeometry(0, 48, 163, 134);
    connect(list, &QListWidget::currentRowChanged, this,
            [this, list] { BoneListRowChanged(list); });
    // A click on the line already selected picks its bone again (and shows its count anew).
    connect(list, &QListWidget::itemClicked, this, [this, list] { BoneListRowChanged(list); });
    list->viewport()->installEventFilter(this);
  }
  lstShadowBones_->hide();
  Button(fraEditing_, "cmdSelectSkinMesh", "Select Skin Mesh...", 0, 188, 163, 25);
  Button(fraEditing_, "cmdSelectShadowMesh", "Select Shadow Mesh...", 0, 220, 163, 25);
  Button(fraEditing_, "cmdUnAssign", "Unassign", 0, 252, 79, 25);
  Button(fraEditing_, "cmdReAssign", "Re-assign...", 84, 252, 79, 25);
  Button(fraEditing_, "cmdSwap", "Swap...", 0, 284, 79, 25);
  Button(fraEditing_, "cmdMirror", "Mirror...", 84, 284, 79, 25);
  Button(fraEditing_, "cmdLoadWeights", "Load...", 0, 316, 79, 25);
  Button(fraEditing_, "cmdSaveWeights", "Save...", 84, 316, 79, 25);
  auto* frame1 = Named(new QFrame(fraEditing_), "Frame1");
  frame1->setGeometry(0, 348, 163, 25);
  optMode_[0] = Option(frame1, "optMode", 0, "Normal", 0, 0, 54, 25);
  optMode_[1] = Option(frame1, "optMode", 1, "Shaded", 54, 0, 55, 25);
  optMode_[2] = Option(frame1, "optMode", 2, "Both", 109, 0, 54, 25);
  optMode_[2]->setChecked(true);

  for (int16_t i = 0; i < 2; ++i)
    connect(optShadow_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) panel_.SwitchEditTarget(i);
    });
  for (int16_t i = 0; i < 3; ++i)
    connect(optMode_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) panel_.SetShadeMode(i);
    });
  ConnectEditingButtons();
}

void frmMain::BuildToolbar() {
  tlbMain_ = Named(new QToolBar(client_), "tlbMain");
  tlbMain_->setIconSize(QSize(16, 16));
  tlbMain_->setMovable(false);
  toolButtons_ = new QActionGroup(this);
  toolButtons_->setExclusive(true);
  const std::pair<const char*, ToolPicture> keys[] = {{"select", ToolPicture::Select},
                                                      {"arcrot", ToolPicture::Arcrot},
                                                      {"pan", ToolPicture::Pan},
                                                      {"zoom", ToolPicture::Zoom}};
  for (int16_t i = 0; i < 4; ++i) {
    QAction* a = tlbMain_->addAction(QIcon(ToolbarPicture(keys[i].second)), keys[i].first);
    a->setObjectName(keys[i].first);
    a->setCheckable(true);
    toolButtons_->addAction(a);
    toolAction_[i] = a;
    connect(a, &QAction::triggered, this, [this, i] { SetToolMode(i); });
  }
}

void frmMain::BuildStatusBar() {
  stsMain_ = Named(new QStatusBar(client_), "stsMain");
  stsMain_->setSizeGripEnabled(false);
  panelToolHelp_ = Named(new QLabel("Ready...", stsMain_), "toolhelp");
  panelToolHelp_->setToolTip("Ready...");
  panelToolHelp_->setMinimumWidth(96);
  panelProgress_ = Named(new QLabel(stsMain_), "progress");
  panelProgress_->setFixedWidth(200);
  stsMain_->addWidget(panelToolHelp_, 1);
  stsMain_->addPermanentWidget(panelProgress_);

  pgbProgress_ = Named(new QProgressBar(client_), "pgbProgress");
  pgbProgress_->resize(163, 13);
  pgbProgress_->setRange(0, 100);
  pgbProgress_->setTextVisible(false);
  pgbProgress_->hide();
  txtProgress_ = Named(new QLineEdit("100%", client_), "txtProgress");
  txtProgress_->resize(33, 13);
  txtProgress_->setFrame(false);
  txtProgress_->setReadOnly(true);
  txtProgress_->setAlignment(Qt::AlignCenter);
  txtProgress_->setFocusPolicy(Qt::NoFocus);
  QPalette menuColour = txtProgress_->palette();
  menuColour.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
  txtProgress_->setPalette(menuColour);
  txtProgress_->hide();
}

}  // namespace kav
