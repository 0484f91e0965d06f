// OK while another process writes the same settings file: neither side's
// keys may be lost.
#include <QPushButton>
#include <optional>
#include <string>

#include "dialog_fixture.h"
#include "options/components/calc_edit.h"
#include "platform/core/profile_file.h"
#include "shared/settings.h"
#include "support/child_process.h"

namespace options {
namespace {

constexpr int kOtherKeys = 300;

std::string OtherValue(int i) { return "v" + std::to_string(i); }

TEST_F(DialogTest, OkBesideAnotherWriterLosesNeitherSidesKeys) {
  ShowAndPressOk();
  const std::string file = platform::ResolveProfileFileName(shared::SettingsFileName);
  const pid_t writer = test_support::StartChild([&] {
    bool written = true;
    for (int i = 0; i < kOtherKeys; ++i) {
      written =
          platform::WriteProfileString("Other", "key" + std::to_string(i), OtherValue(i), file) &&
          written;
    }
    return written ? 0 : 1;
  });
  ASSERT_GT(writer, 0);
  // OK again and again while the other writer runs; each round saves a DPI of its own.
  std::optional<int> status;
  int rounds = 0;
  std::string lastDpi;
  for (; !(status = test_support::EndedChild(writer)); ++rounds) {
    const auto dialog = ShownDialog();
    Find<components::TCalcEdit>(*dialog, "DPIEdit")->SetValue(100 + rounds);
    dialog->OKBitBtn->click();
    lastDpi = std::to_string(100 + rounds);
  }
  ASSERT_EQ(*status, 0);
  int lost = 0;
  for (int i = 0; i < kOtherKeys; ++i)
    lost += Key("Other", "key" + std::to_string(i)) != OtherValue(i);
  EXPECT_EQ(lost, 0) << rounds << " rounds";
  if (rounds > 0) {
    EXPECT_EQ(Key("Trace", "DPI"), lastDpi);
  }
  for (const KeyCase c :
       {KeyCase{"Directories", "Mail", "mail-box"}, KeyCase{"Mill", "Send", "FILE"},
        KeyCase{"IMC", "TolByUnits", "Y"}, KeyCase{"Draftor", "Font", "Arial"}}) {
    EXPECT_EQ(Key(c.section, c.key), c.value) << c.section << "/" << c.key;
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace options
