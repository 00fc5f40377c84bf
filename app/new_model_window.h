#pragma once
// File > New in the window: frmNew lives from File > New until the new model opens or the
// dialog is cancelled; after a failed load it is kept hidden, so that the next New shows the
// same choices. Its OK loads through NewModelDialog into the window's model.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "model/vhm_reader.h"
#include "new_model/new_model.h"
#include "platform/ui.h"
#include "weights/choosers.h"

namespace kav {

class NewDialog;

struct NewModelWindowServices {
  Ui& Dialogs;
  std::string& DialogPath;
  const std::string& ProgramFolder;
  Model& TheModel;
  LoadServices Load;
  Choosers& Choose;
  std::function<bool()> UseAliases;
  // What the window does around a new model.
  std::function<void()> Opened;  // the model is open (without a file name)
  std::function<void()> RefreshBoneLists;
  std::function<void()> ApplyAliases;
  std::function<void()> Redraw;
};

class NewModelWindow : private NewModelHost {
 public:
  NewModelWindow(NewModelWindowServices services, QWidget* parent);
  ~NewModelWindow() override;

  // Shows the dialog (the kept one after a failed load) until it is closed.
  void Show();
  // Forgets a kept dialog and its choices.
  void Discard();

 private:
  // NewModelHost
  void NewModelOpened() override { s_.Opened(); }
  void RefreshBoneLists() override { s_.RefreshBoneLists(); }
  void CloseNewDialog() override;
  void HideNewDialog() override;
  void ApplyAliases() override { s_.ApplyAliases(); }

  void Ok();

  NewModelWindowServices s_;
  QWidget* parent_;
  std::unique_ptr<NewDialog> dialog_;
  bool keep_ = false;
};

}  // namespace kav
