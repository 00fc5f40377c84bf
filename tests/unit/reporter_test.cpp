/*
 * Checks the reporter's bookkeeping through a recording fake: the flag for log lines not yet
 * shown, the progress value held between 1 and the maximum, and the percentage text, which reaches
 * the display only when it changes.
 */
#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace kav {
namespace {

TEST(Reporter, PendingFlagFollowsLinesAndShowing) {
  test::RecordingReporter r;
  EXPECT_FALSE(r.LogPending());
  r.LogLine("a");
  EXPECT_TRUE(r.LogPending());
  EXPECT_EQ(r.ShowCount, 0) << "logging never shows the log";
  r.ShowLog();
  EXPECT_FALSE(r.LogPending());
  EXPECT_EQ(r.ShowCount, 1);
}

TEST(Reporter, ProgressClampsAndRoundsHalvesToEven) {
  test::RecordingReporter r;
  // A maximum of 0 is raised to 1, so the percentage has a nonzero divisor.
  r.StartProgress(0);
  EXPECT_TRUE(r.ProgressVisible());
  EXPECT_FLOAT_EQ(r.ProgressMaximum(), 1.0f);
  r.StartProgress(3);
  r.SetProgress(1);
  EXPECT_EQ(r.ProgressText(), "33%");
  r.SetProgress(2);
  EXPECT_EQ(r.ProgressText(), "67%");
  r.SetProgress(99);
  EXPECT_EQ(r.ProgressValue(), 3);
  EXPECT_EQ(r.ProgressText(), "100%");
  r.SetProgress(-5);
  EXPECT_EQ(r.ProgressValue(), 1);
  r.StartProgress(8);
  r.SetProgress(1);  // 12.5 % rounds to the even 12
  EXPECT_EQ(r.ProgressText(), "12%");
  r.StartProgress(200);
  r.SetProgress(5);  // 2.5 % rounds to 2
  EXPECT_EQ(r.ProgressText(), "2%");
  r.EndProgress();
  EXPECT_FALSE(r.ProgressVisible());
}

TEST(Reporter, DisplayIsOnlyTouchedWhenThePercentageChanges) {
  test::RecordingReporter r;
  r.StartProgress(100000);
  // Steps 1 to 500 all round to 0%, as 0.5 goes to the even 0; step 501 is the first to give 1%.
  for (int i = 1; i <= 100000; ++i) r.SetProgress(i);
  EXPECT_EQ(r.ProgressTexts.size(), 101u) << "0% to 100%, once each";
  EXPECT_EQ(r.ProgressValue(), 100000);
  r.StartProgress(10);
  r.SetProgress(1);
  EXPECT_EQ(r.ProgressTexts.back(), "10%") << "the first move after a start always shows";
}

}  // namespace
}  // namespace kav
