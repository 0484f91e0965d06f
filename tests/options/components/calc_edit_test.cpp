#include "options/components/calc_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <vector>

namespace components {
namespace {

// A shown, active form with the edit under test and a second field that
// takes the focus when the edit is left.
class CalcEditForm : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&form_);
    edit_ = new TCalcEdit(&form_);
    other_ = new QLineEdit(&form_);
    layout->addWidget(edit_);
    layout->addWidget(other_);
    form_.show();
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    edit_->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), edit_);
  }

  void Type(const QString& keys) { QTest::keyClicks(edit_, keys); }

  // Moves the focus on and lets a refused field take it back.
  void Leave() {
    other_->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  }

  QWidget form_;
  TCalcEdit* edit_ = nullptr;
  QLineEdit* other_ = nullptr;
};

TEST_F(CalcEditForm, LeavingCalculatesWithTheFieldsDecimals) {
  edit_->SetDecimals(5);
  Type("1/3");
  Leave();
  EXPECT_EQ(edit_->text(), "0.33333");
  EXPECT_DOUBLE_EQ(edit_->Value(), 1.0 / 3.0);
  EXPECT_EQ(edit_->ErrorCode(), 0);
  EXPECT_EQ(edit_->LastText(), "1/3");
  EXPECT_EQ(QApplication::focusWidget(), other_);
}

TEST_F(CalcEditForm, EqualsCalculatesAndBackspaceBringsTheExpressionBack) {
  Type("2+2=");
  EXPECT_EQ(edit_->text(), "4");
  EXPECT_EQ(edit_->cursorPosition(), 1);
  EXPECT_TRUE(edit_->JustCalculated());
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->text(), "2+2");
  EXPECT_FALSE(edit_->JustCalculated());
  EXPECT_DOUBLE_EQ(edit_->Value(), 4.0);
}

// Records the End keys that reach a widget.
class EndKeySpy : public QObject {
 public:
  std::vector<QEvent::Type> events;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_End)
      events.push_back(event->type());
    return false;
  }
};

TEST_F(CalcEditForm, EqualsPostsAnEndKeyThatMovesTheCaret) {
  EndKeySpy spy;
  edit_->installEventFilter(&spy);
  Type("12*3=");
  edit_->setCursorPosition(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(spy.events, (std::vector<QEvent::Type>{QEvent::KeyPress, QEvent::KeyRelease}));
  EXPECT_EQ(edit_->text(), "36");
  EXPECT_EQ(edit_->cursorPosition(), 2);
  // The End key types no character: Backspace still brings the expression back.
  EXPECT_TRUE(edit_->JustCalculated());
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->text(), "12*3");
}

TEST_F(CalcEditForm, BackspaceAfterAnotherKeyIsAnOrdinaryBackspace) {
  Type("2+2=5");
  EXPECT_FALSE(edit_->JustCalculated());
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->text(), "4");
}

TEST_F(CalcEditForm, EqualsWithAnErrorLeavesTheTextAsTyped) {
  edit_->SetValue(7);
  edit_->clear();
  Type("2*Z=");
  EXPECT_EQ(edit_->text(), "2*Z=");
  EXPECT_EQ(edit_->ErrorCode(), -1);
  EXPECT_DOUBLE_EQ(edit_->Value(), 7.0);
}

TEST_F(CalcEditForm, ValueOutsideTheLimitsKeepsTheFocus) {
  edit_->SetMinValue(75);
  edit_->SetMaxValue(2400);
  edit_->SetValue(100);
  edit_->clear();
  Type("50");
  Leave();
  EXPECT_EQ(QApplication::focusWidget(), edit_);
  EXPECT_EQ(edit_->text(), "50");
  EXPECT_DOUBLE_EQ(edit_->Value(), 100.0);
}

TEST_F(CalcEditForm, ExpressionWithAnErrorKeepsTheFocusAndTheText) {
  edit_->SetValue(3);
  edit_->clear();
  Type("1/0");
  Leave();
  EXPECT_EQ(QApplication::focusWidget(), edit_);
  EXPECT_EQ(edit_->text(), "1/0");
  EXPECT_EQ(edit_->ErrorCode(), 1);
  EXPECT_DOUBLE_EQ(edit_->Value(), 3.0);
  // Corrected, the field can be left.
  edit_->clear();
  Type("1/4");
  Leave();
  EXPECT_EQ(QApplication::focusWidget(), other_);
  EXPECT_DOUBLE_EQ(edit_->Value(), 0.25);
}

TEST_F(CalcEditForm, EmptiedFieldWithoutLimitsStaysEmptyWithValueZero) {
  edit_->SetValue(12);
  edit_->clear();
  Leave();
  EXPECT_EQ(edit_->text(), "");
  EXPECT_EQ(edit_->Value(), 0.0);
  EXPECT_EQ(QApplication::focusWidget(), other_);
}

TEST_F(CalcEditForm, EmptiedFieldWithLimitsExcludingZeroKeepsItsValue) {
  edit_->SetMinValue(75);
  edit_->SetMaxValue(2400);
  edit_->SetValue(100);
  edit_->clear();
  Leave();
  EXPECT_EQ(edit_->text(), "");
  EXPECT_DOUBLE_EQ(edit_->Value(), 100.0);
  EXPECT_EQ(QApplication::focusWidget(), other_);
}

TEST_F(CalcEditForm, InfiniteResultIsNotAccepted) {
  edit_->SetValue(2);
  edit_->clear();
  Type("10^400");
  Leave();
  EXPECT_EQ(QApplication::focusWidget(), edit_);
  EXPECT_DOUBLE_EQ(edit_->Value(), 2.0);
}

struct CalculateCase {
  const char* text;
  const char* shown;
  double value;
  int32_t errorCode;
  bool focusTakenBack;
};

// Calculating the text on request, as the form does for a field it checks
// without the focus moving: an accepted result replaces text and value, a
// refused one leaves both and gives the focus back to the field.
TEST_F(CalcEditForm, CalculateTextAcceptsOrRefusesTheCurrentText) {
  const CalculateCase cases[] = {
      {"(2+3)*4", "20", 20, 0, false},
      {"2^-1*5", "2.5", 2.5, 0, false},
      {"1/0", "1/0", 9, 1, true},
      {"2*Z", "2*Z", 9, -1, true},
      // Beyond the limits 1..100.
      {"500", "500", 9, 0, true},
  };
  edit_->SetDecimals(2);
  edit_->SetMinValue(1);
  edit_->SetMaxValue(100);
  for (const CalculateCase& c : cases) {
    edit_->SetValue(9);
    // The focus elsewhere first: leaving the field calculates it too.
    other_->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), other_);
    edit_->setText(QString::fromLatin1(c.text));
    edit_->CalculateText();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit_->text(), QString::fromLatin1(c.shown)) << c.text;
    EXPECT_DOUBLE_EQ(edit_->Value(), c.value) << c.text;
    EXPECT_EQ(edit_->ErrorCode(), c.errorCode) << c.text;
    EXPECT_EQ(QApplication::focusWidget() == edit_, c.focusTakenBack) << c.text;
    if (!c.focusTakenBack) {
      EXPECT_EQ(edit_->LastText(), QString::fromLatin1(c.text)) << c.text;
      EXPECT_TRUE(edit_->JustCalculated()) << c.text;
    }
  }
}

struct FormatCase {
  double value;
  int32_t decimals;
  const char* text;
};

const FormatCase kFormats[] = {
    {25, 5, "25"},
    {0.001, 7, "0.001"},
    {1.5, 5, "1.5"},
    {300, 0, "300"},
    {2.5, 0, "2"},
    {0.125, 2, "0.12"},
    {-1.25, 1, "-1.2"},
    {1e20, 2, "100000000000000000000"},
    {1234.5678, 2, "1234.57"},
    {-0.0001, 2, "0"},
    {-0.0, 0, "0"},
    {-0.5, 0, "0"},
};

TEST(CalcEditFormat, FixedPointWithoutTrailingZeros) {
  for (const FormatCase& c : kFormats) {
    EXPECT_EQ(TCalcEdit::FormatValue(c.value, c.decimals), c.text) << c.value;
  }
}

TEST(CalcEditValue, WriteOutsideTheLimitsIsIgnored) {
  TCalcEdit edit;
  edit.SetDecimals(2);
  edit.SetMinValue(1);
  edit.SetMaxValue(10);
  edit.SetValue(5.555);
  EXPECT_EQ(edit.text(), "5.55");
  edit.SetValue(11);
  EXPECT_DOUBLE_EQ(edit.Value(), 5.555);
  EXPECT_EQ(edit.text(), "5.55");
  EXPECT_TRUE(edit.InRange(1));
  EXPECT_TRUE(edit.InRange(10));
  EXPECT_FALSE(edit.InRange(0.999));
  edit.SetMaxValue(1);
  EXPECT_TRUE(edit.InRange(-1e300));
}

}  // namespace
}  // namespace components
