#include "simulation/window/progress_form.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/qt/multi_lang.h"
#include "shared/settings.h"
#include "support/temp_dir.h"

namespace simulation {
namespace {

int LanguageSelectorsOn(const QWidget& form) {
  return static_cast<int>(form.findChildren<platform::TMultLang*>().size());
}

// Every test gets its own settings file (the Windows directory).
class ProgressFormTest : public ::testing::Test {
 protected:
  ProgressFormTest() {
    ::setenv("WINDIR", dir_.c_str(), 1);
    shared::LocateSettingsFile();
  }
  void SetLanguage(const std::string& language) {
    std::ofstream(dir_ / "torvix5.ini") << "[System]\nLanguage=" << language << "\n";
    shared::LocateSettingsFile();
  }
  TempDir temp_;
  std::filesystem::path dir_{temp_.Path()};
};

TEST_F(ProgressFormTest, HasTheLookOfItsForm) {
  TProgressForm form;
  EXPECT_EQ(form.objectName(), "ProgressForm");
  EXPECT_EQ(form.windowTitle(), "Calculating...");
  EXPECT_EQ(form.pos(), QPoint(371, 280));
  EXPECT_EQ(form.size(), QSize(243, 30));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(
      flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(form.font().family(), "MS Sans Serif");
  EXPECT_EQ(form.font().pixelSize(), 11);
  EXPECT_EQ(form.Gauge1->objectName(), "Gauge1");
  EXPECT_EQ(form.Gauge1->geometry(), QRect(4, 2, 169, 25));
  EXPECT_EQ(form.Gauge1->ForeColor(), QColor(0x80, 0x00, 0x80));
  EXPECT_EQ(form.Gauge1->Progress(), 0);
  EXPECT_EQ(form.Gauge1->MaxValue(), 100);
  EXPECT_EQ(form.AbortBtn->objectName(), "AbortBtn");
  EXPECT_EQ(form.AbortBtn->geometry(), QRect(176, 2, 65, 25));
  EXPECT_EQ(form.AbortBtn->text(), "Abort");
  EXPECT_FALSE(form.AbortBtn->icon().isNull());
}

TEST_F(ProgressFormTest, CreationResets) {
  TProgressForm form;
  EXPECT_FALSE(form.Aborted);
  EXPECT_EQ(form.RangeLow, 0.0f);
  EXPECT_EQ(form.RangeHigh, 1.0f);
  EXPECT_FALSE(form.AbortBtn->isHidden());
  form.Aborted = true;
  form.RangeLow = 0.25f;
  form.RangeHigh = 0.5f;
  form.AbortBtn->hide();
  form.Reset();
  EXPECT_FALSE(form.Aborted);
  EXPECT_EQ(form.RangeLow, 0.0f);
  EXPECT_EQ(form.RangeHigh, 1.0f);
  EXPECT_FALSE(form.AbortBtn->isHidden());
}

TEST_F(ProgressFormTest, SetFractionShowsTheRoundedPercentage) {
  struct Case {
    float low, high, x;
    int shown;
  } cases[] = {
      {0, 1, 0.5f, 50},
      {0, 1, 1.7f, 100},
      {0, 1, 0.125f, 12},  // 12.5 rounds to even
      {0, 1, 0.135f, 14},  // the single 0.135 lies just above 0.135
      {0, 1, 0.375f, 38},  // 37.5 rounds to even
      {0, 1, 0.015f, 1},   // computed in double: 1.49999... stays below 1.5
      {0, 1, 1.0f, 100},
      {0, 1, 0.0f, 0},
      {0, 1, -0.3f, 0},  // below the gauge's range
      {0.5f, 1, 0.5f, 75},
      {0.25f, 0.75f, 0.25f, 38},  // 37.5
      {0, 1, std::numeric_limits<float>::infinity(), 100},
      {0, 1, -std::numeric_limits<float>::infinity(), 0},
      {0, 1, std::numeric_limits<float>::quiet_NaN(), 0},
      {0, 1, 3.0e38f, 100},
  };
  for (const auto& c : cases) {
    TProgressForm form;
    form.RangeLow = c.low;
    form.RangeHigh = c.high;
    form.SetFraction(c.x);
    EXPECT_EQ(form.Gauge1->Progress(), c.shown) << c.low << ".." << c.high << " x=" << c.x;
  }
}

TEST_F(ProgressFormTest, EveryShowAttachesAndEveryHideReleasesASelector) {
  SetLanguage("Italian");
  TProgressForm form;
  EXPECT_EQ(form.Translator, nullptr);
  for (int showing = 0; showing < 2; ++showing) {
    form.Aborted = true;
    form.show();
    ASSERT_NE(form.Translator, nullptr) << showing;
    EXPECT_EQ(form.Translator->ComponentKey(), "TProgressFormMultLang1");
    EXPECT_EQ(LanguageSelectorsOn(form), 1) << showing;
    EXPECT_FALSE(form.Aborted);
    EXPECT_EQ(form.windowTitle(), "Calcolo in corso...");
    EXPECT_EQ(form.AbortBtn->text(), "Arresta");
    const QPointer<platform::TMultLang> shownWith = form.Translator;
    form.hide();
    EXPECT_EQ(form.Translator, nullptr) << showing;
    EXPECT_TRUE(shownWith.isNull()) << showing;
    EXPECT_EQ(LanguageSelectorsOn(form), 0) << showing;
    // Released in English.
    EXPECT_EQ(form.windowTitle(), "Calculating...");
    EXPECT_EQ(form.AbortBtn->text(), "Abort");
  }
}

TEST_F(ProgressFormTest, ShowingWritesTheMissingLanguageKey) {
  TProgressForm form;
  form.show();
  form.hide();
  std::ifstream in(dir_ / "torvix5.ini");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[System]\nLanguage=English\n");
}

TEST_F(ProgressFormTest, TheAbortButtonAndClosingAbort) {
  {
    TProgressForm form;
    form.show();
    QTest::mouseClick(form.AbortBtn, Qt::LeftButton);
    EXPECT_TRUE(form.Aborted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Translator, nullptr);
  }
  {
    TProgressForm form;
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(form.Aborted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Translator, nullptr);
  }
}

// The driver feeds the window without turning an event loop; a picture of
// the window taken right after a change shows the new percentage.
TEST_F(ProgressFormTest, TheGaugeMovesWithoutAnEventLoop) {
  TProgressForm form;
  form.AbortBtn->hide();
  form.show();
  struct Case {
    float x;
    int filledUpTo;  // x within the gauge below which it is purple
  } cases[] = {{0.25f, 41}, {0.75f, 125}};
  for (const auto& c : cases) {
    form.SetFraction(c.x);
    const QImage image = form.Gauge1->grab().toImage();
    EXPECT_EQ(image.pixelColor(c.filledUpTo - 3, 4), QColor(0x80, 0x00, 0x80)) << c.x;
    EXPECT_EQ(image.pixelColor(c.filledUpTo + 3, 4), QColor(Qt::white)) << c.x;
  }
  form.hide();
}

TEST_F(ProgressFormTest, DestroyedWhileShownStillReleasesItsSelector) {
  SetLanguage("Italian");
  QWidget other;
  auto* otherLang = new platform::TMultLang(&other);
  otherLang->SetLanguageFile("%EXEPath%Common.lan");
  otherLang->LoadComponent("TProgressFormMultLang1");
  {
    TProgressForm form;
    form.show();
    EXPECT_EQ(otherLang->CurrentLanguage(), "Italian");
  }
  EXPECT_EQ(otherLang->CurrentLanguage(), "English");
}

}  // namespace
}  // namespace simulation
