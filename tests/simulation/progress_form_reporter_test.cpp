#include "simulation/window/progress_form_reporter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "shared/settings.h"
#include "support/temp_dir.h"

namespace simulation {
namespace {

// The window as the driver moves it through one simulation.
TEST(ProgressFormReporterTest, ShowsTheGaugeWithoutAbortAndHidesAtTheEnd) {
  TempDir windir;
  ::setenv("WINDIR", windir.Path().c_str(), 1);
  shared::LocateSettingsFile();
  TProgressForm form;
  form.RangeLow = 0.25f;  // left over from an earlier use
  TProgressFormReporter progress(&form);

  progress.Start();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isModal());
  EXPECT_TRUE(form.AbortBtn->isHidden());
  EXPECT_EQ(form.RangeLow, 0.0f);
  EXPECT_EQ(form.RangeHigh, 1.0f);
  EXPECT_EQ(form.Gauge1->PercentDone(), 0);

  // The cut fills the gauge to 80 %, the drawing the rest; the chords of
  // arcs, which add progress beyond the entity count, stop at 80 %.
  progress.SetFraction(0.5f);
  EXPECT_EQ(form.Gauge1->PercentDone(), 40);
  progress.SetFraction(1.25f);
  EXPECT_EQ(form.Gauge1->PercentDone(), 80);
  progress.SetDrawn(0.5f);
  EXPECT_EQ(form.Gauge1->PercentDone(), 90);
  progress.SetDrawn(1.0f);
  EXPECT_EQ(form.Gauge1->PercentDone(), 100);

  progress.Finish();
  EXPECT_EQ(form.Gauge1->PercentDone(), 100);
  EXPECT_FALSE(form.isVisible());
}

// A host without widgets: the reporter shows no window of its own making.
TEST(ProgressFormReporterTest, WithoutAWindowNothingIsShown) {
  const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
  TProgressFormReporter progress(nullptr);
  progress.Start();
  progress.SetFraction(0.5f);
  progress.SetDrawn(0.5f);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
  progress.Finish();
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

}  // namespace
}  // namespace simulation
