#include "platform/qt/help_handler.h"

#include <QPushButton>
#include <string>

#include "dialog_fixture.h"
#include "platform/core/file_names.h"
#include "shared/settings.h"

namespace options {
namespace {

TEST_F(DialogTest, HelpOpensTheIntroductionAtTheDialogsTopic) {
  WriteKey("Directories", "System", "sys");
  std::string file;
  std::string topic;
  platform::SetHelpHandler([&](const std::string& f, const std::string& t) {
    file = f;
    topic = t;
    return true;
  });
  {
    const auto dialog = ShownDialog();
    dialog->HelpBitBtn->click();
  }
  platform::SetHelpHandler({});
  EXPECT_EQ(file, platform::JoinFileName("sys", "Intro.hlp"));
  EXPECT_EQ(file, "sys\\Intro.hlp");
  EXPECT_EQ(topic, "czfn_SysDlg");
}

TEST(HelpHandler, DefaultHandlerOpensNothingForAMissingFile) {
  EXPECT_FALSE(platform::OpenHelpFileWithDesktop("no-such-dir\\Intro.hlp", "czfn_SysDlg"));
  EXPECT_FALSE(platform::OpenHelpFileWithDesktop("", "czfn_SysDlg"));
  platform::SetApplicationHelpFile("no-such-dir\\Intro.hlp");
  EXPECT_FALSE(platform::ShowHelpTopic("czfn_SysDlg"));
}

}  // namespace
}  // namespace options
