#pragma once
// A Choosers that answers from queues and records what each chooser showed.
#include <deque>
#include <string>
#include <vector>

#include "weights/choosers.h"

namespace kav::test {

class ScriptedChoosers : public Choosers {
 public:
  // Rows answered by the bone and mesh choosers, in order; -1 (cancel) when empty.
  std::deque<int32_t> BoneAnswers;
  std::deque<int32_t> MeshAnswers;
  std::deque<WeightsMode> WeightsAnswers;  // Cancel when empty

  struct Shown {
    std::vector<std::string> Lines;
    int32_t Current;
  };
  std::vector<Shown> BoneShown;
  std::vector<Shown> MeshShown;
  int WeightsShown = 0;
  std::vector<std::string> MatchTitles;  // the titles ShowMatchChooser was given

  int32_t ShowBoneChooser(const std::vector<std::string>& lines, int32_t current) override {
    BoneShown.push_back({lines, current});
    return Next(BoneAnswers);
  }
  int32_t ShowMeshChooser(const std::vector<std::string>& lines, int32_t current) override {
    MeshShown.push_back({lines, current});
    return Next(MeshAnswers);
  }
  WeightsMode ShowWeightsChooser() override {
    ++WeightsShown;
    if (WeightsAnswers.empty()) return WeightsMode::Cancel;
    WeightsMode m = WeightsAnswers.front();
    WeightsAnswers.pop_front();
    return m;
  }
  WeightsMode ShowMatchChooser(const std::string& title) override {
    MatchTitles.push_back(title);
    return ShowWeightsChooser();
  }

 private:
  static int32_t Next(std::deque<int32_t>& q) {
    if (q.empty()) return -1;
    int32_t v = q.front();
    q.pop_front();
    return v;
  }
};

}  // namespace kav::test
