// A library's start-up runs from its module initialiser, which may run before
// the settings' own static objects are built. Here it runs from a static
// object of the test program, whose initialisers run before those of the
// static libraries linked after it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shared/library_startup.h"
#include "shared/settings.h"
#include "support/temp_dir.h"

namespace {

TempDir windows;

struct EarlyStart {
  EarlyStart() {
    ::setenv("WINDIR", windows.Path().c_str(), 1);
    windows.Write("torvix5.ini",
                  "[Directories]\nMail=a mail box with a long name\n[System]\nUnits=inch\n");
    shared::StartLibrary();
    ::unsetenv("WINDIR");
  }
} earlyStart;

TEST(StartupOrderTest, SettingsReadBeforeTheirOwnInitialisationStayRead) {
  EXPECT_EQ(shared::SettingsFileName, windows.Path() + "\\torvix5.ini");
  EXPECT_EQ(shared::MailDir, "a mail box with a long name");
  EXPECT_EQ(shared::MailDataFile, "a mail box with a long name\\mail.dat");
  EXPECT_EQ(shared::SystemDir, ".");
  EXPECT_EQ(shared::UnitNumberFormat, "###.#####");
  EXPECT_EQ(shared::ExternalDataFile, "External.Dat");
}

}  // namespace
