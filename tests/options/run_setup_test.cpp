#include "options/run_setup.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "dialog_fixture.h"
#include "platform/core/file_system.h"

namespace options {
namespace {

bool AnySysDlgWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "SysDlg") return true;
  return false;
}

struct AnswerCase {
  const char* name;
  std::function<void(TSysDlg&)> answer;
  int32_t result;
};

TEST_F(DialogTest, RunSetupReturnsTheModalResultAndDestroysTheDialog) {
  const AnswerCase cases[] = {
      {"ok", [](TSysDlg& d) { d.OKBitBtn->click(); }, 1},
      {"cancel", [](TSysDlg& d) { d.CancelBitBtn->click(); }, 2},
      {"close", [](TSysDlg& d) { d.close(); }, 2},
      {"hide", [](TSysDlg& d) { d.hide(); }, 2},
  };
  for (const AnswerCase& c : cases) {
    bool modal = false;
    QTimer::singleShot(0, [&] {
      ASSERT_NE(SysDlg(), nullptr);
      modal = SysDlg()->isModal() && QApplication::activeModalWidget() == SysDlg();
      c.answer(*SysDlg());
    });
    EXPECT_EQ(RunSetupDialog(), c.result) << c.name;
    EXPECT_TRUE(modal) << c.name;
    EXPECT_EQ(SysDlg(), nullptr) << c.name;
    EXPECT_FALSE(AnySysDlgWindow()) << c.name;
  }
  EXPECT_EQ(Key("IMC", "TolByUnits"), "Y");
}

TEST_F(DialogTest, RunSetupDestroysTheDialogWhenAnExceptionEndsTheLoop) {
  QTemporaryDir elsewhere;
  QTimer::singleShot(0, [&] {
    platform::SetCurrentDirectory(elsewhere.path().toStdString());
    throw std::runtime_error("Stream read error");
  });
  EXPECT_THROW(RunSetupDialog(), std::runtime_error);
  EXPECT_EQ(SysDlg(), nullptr);
  EXPECT_FALSE(AnySysDlgWindow());
  EXPECT_EQ(platform::GetCurrentDirectory(), WorkDirectory());
  // The next call runs normally.
  QTimer::singleShot(0, [] { SysDlg()->CancelBitBtn->click(); });
  EXPECT_EQ(RunSetupDialog(), 2);
}

}  // namespace
}  // namespace options
