// A test of the options dialog gets its own settings file (WINDIR) and its
// own current directory, where the dialog creates the missing directories.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "options/draftor_page.h"
#include "options/general_page.h"
#include "options/imc_page.h"
#include "options/mill_page.h"
#include "options/sys_dlg.h"
#include "options/trace_page.h"

namespace options {

// What a read of a key that the file does not hold returns.
inline constexpr char kMissing[] = "<missing>";

// Writes a key as a user or host would have left it.
void WriteKey(const std::string& section, const std::string& key, const std::string& value);
// The value in the settings file, or kMissing.
std::string Key(const std::string& section, const std::string& key);
// The section headers and key lines of the settings file in file order,
// blank lines left out.
std::vector<std::string> SettingsLines();
// The same lines of a settings file among the fixtures of the dialog.
std::vector<std::string> FixtureSettingsLines(const std::string& name);

// The control of the dialog with that object name (the tests find controls
// as the language files do). Missing, it fails the test.
template <typename Control>
Control* Find(const QWidget& dialog, const char* name) {
  auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control named ") + name);
  return control;
}

// One key of the settings file and the text it should hold.
struct KeyCase {
  const char* section;
  const char* key;
  const char* value;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A dialog after its first show.
  static std::unique_ptr<TSysDlg> ShownDialog();
  // Shows a dialog, presses OK, and returns after it has closed.
  static void ShowAndPressOk();

  std::string WorkDirectory() const;
  // Messages the dialog would have shown.
  std::vector<std::string> messages;

 private:
  QTemporaryDir windowsDir_;
  QTemporaryDir workDir_;
  std::string savedCurrentDir_;
  std::string savedWindir_;
  bool hadWindir_ = false;
};

}  // namespace options
