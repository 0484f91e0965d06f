#include "dialog_fixture.h"

#include <QPushButton>
#include <cstdlib>
#include <fstream>

#include "platform/core/file_names.h"
#include "platform/core/file_system.h"
#include "platform/core/profile_file.h"
#include "platform/core/windows_dir.h"
#include "platform/qt/show_message.h"
#include "shared/palette.h"
#include "shared/settings.h"

namespace options {

void DialogTest::SetUp() {
  ASSERT_TRUE(windowsDir_.isValid());
  ASSERT_TRUE(workDir_.isValid());
  if (const char* windir = std::getenv("WINDIR")) {
    hadWindir_ = true;
    // The text is copied because setenv below may invalidate the pointer from getenv. The flag
    // tells an unset variable from an empty one.
    savedWindir_ = windir;
  }
  setenv("WINDIR", windowsDir_.path().toStdString().c_str(), 1);
  savedCurrentDir_ = platform::GetCurrentDirectory();
  ASSERT_TRUE(platform::SetCurrentDirectory(WorkDirectory()));
  // What the library's load does before the host can call it.
  shared::InitPalette();
  shared::InitSettings();
  platform::SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
}

void DialogTest::TearDown() {
  // The handler holds a pointer to this fixture, so it is removed before the fixture is destroyed.
  platform::SetMessageHandler({});
  // The process leaves the working directory before the member's destructor deletes it.
  platform::SetCurrentDirectory(savedCurrentDir_);
  if (hadWindir_)
    setenv("WINDIR", savedWindir_.c_str(), 1);
  else
    unsetenv("WINDIR");
}

void WriteKey(const std::string& section, const std::string& key, const std::string& value) {
  // A failed assertion leaves this helper only; the calling test runs on and is marked as failed.
  ASSERT_TRUE(platform::WriteProfileString(section, key, value, shared::SettingsFileName));
}

std::string Key(const std::string& section, const std::string& key) {
  return platform::GetProfileString(section, key, kMissing, shared::SettingsFileName);
}

namespace {

std::vector<std::string> NonBlankLines(const std::string& path) {
  std::ifstream file(path);
  EXPECT_TRUE(file.is_open()) << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // getline keeps the carriage return of a CRLF ending. It is cut off first, so a line holding
    // nothing else counts as blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<std::string> SettingsLines() {
  // The profile routines look a bare file name up in the Windows directory.
  return NonBlankLines(
      platform::NativePath(platform::JoinFileName(platform::WindowsDirectory(), "torvix5.ini")));
}

std::vector<std::string> FixtureSettingsLines(const std::string& name) {
  return NonBlankLines(TORVIX_FIXTURES "/options/" + name);
}

std::unique_ptr<TSysDlg> DialogTest::ShownDialog() {
  auto dialog = std::make_unique<TSysDlg>();
  dialog->show();
  return dialog;
}

void DialogTest::ShowAndPressOk() {
  const auto dialog = ShownDialog();
  dialog->OKBitBtn->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), kModalOk);
}

std::string DialogTest::WorkDirectory() const { return workDir_.path().toStdString(); }

}  // namespace options
