#pragma once
// The editing commands' choosers as the window's modal dialogs: frmBones, frmMeshes, frmWeights.
#include <QWidget>

#include "weights/choosers.h"

namespace kav {

class QtChoosers : public Choosers {
 public:
  explicit QtChoosers(QWidget* parent) : parent_(parent) {}

  int32_t ShowBoneChooser(const std::vector<std::string>& lines, int32_t current) override;
  int32_t ShowMeshChooser(const std::vector<std::string>& lines, int32_t current) override;
  WeightsMode ShowWeightsChooser() override;
  WeightsMode ShowMatchChooser(const std::string& title) override;

 private:
  QWidget* parent_;
};

}  // namespace kav
