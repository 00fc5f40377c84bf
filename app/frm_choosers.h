#pragma once
// The small modal choosers of the editing commands: a list with "NONE" first (frmBones,
// frmMeshes) and the choice of how loaded weights are matched (frmWeights).
#include <QDialog>
#include <QStringList>

#include "weights/choosers.h"

class QListWidget;
class QRadioButton;

namespace kav {

class ListChooserDialog : public QDialog {
  Q_OBJECT
 public:
  // objectName is "frmBones" or "frmMeshes", listName "lstBones" or "lstMeshes".
  ListChooserDialog(const QString& objectName, const QString& caption, const QString& listName,
                    const QStringList& lines, int current, QWidget* parent = nullptr);
  // OK: the selected line (0 = "NONE"), or -1 when no line is selected. Cancel or close: -1.
  int Result() const { return result_; }

 private:
  QListWidget* list_;
  int result_ = -1;
};

// Shows the chooser modally and returns its result.
int RunListChooser(const QString& objectName, const QString& caption, const QString& listName,
                   const QStringList& lines, int current, QWidget* parent);

class WeightsModeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit WeightsModeDialog(QWidget* parent = nullptr,
                             const QString& title = QStringLiteral("Load Weights"));
  // Cancel until OK is clicked, so that the window's close box also means Cancel.
  WeightsMode Result() const { return result_; }

 private:
  QRadioButton* byIndex_;
  QRadioButton* byPosition_;
  WeightsMode result_ = WeightsMode::Cancel;
};

WeightsMode RunWeightsModeDialog(QWidget* parent,
                                 const QString& title = QStringLiteral("Load Weights"));

}  // namespace kav
