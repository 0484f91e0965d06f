// Loading either shared library against an empty Windows directory creates
// the settings file with the keys that the start-up reads, and nothing else.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

const std::string kBinDir = TORVIX_BIN_DIR;

const char* const kFreshSettings =
    "[Directories]\nSystem=.\nMail=mail-box\nPosts=posts\nFonts=fonts\n\n"
    "[System]\nScreenColorIndex=0\nUnits=MM\nChain_Tol=0.001\n\n"
    "[ExternalApp]\nApplicationName=\nCaptionName=\nDataFile=External.Dat\n";

// Runs bin/prefhost with args, WINDIR=windir and PATH as its only
// variables; returns the exit status.
int RunPrefhost(const std::vector<std::string>& args, const std::string& windir) {
  host_test::ProgramSetting setting;
  setting.variables = {{"WINDIR", windir}, {"PATH", "/usr/bin:/bin"}};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "WINDIR" && name != "PATH") setting.variables.emplace_back(name, std::nullopt);
  }
  return host_test::RunProgram(kBinDir + "/prefhost", args, setting).status;
}

// Loads and unloads a library in a child process, so that this process's
// state stays untouched; returns 0 when the load succeeded.
int LoadInChild(const std::string& library, const std::string& windir) {
  return test_support::RunInChild([&] {
    ::setenv("WINDIR", windir.c_str(), 1);
    void* handle = ::dlopen((kBinDir + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return 1;
    ::dlclose(handle);
    return 0;
  });
}

TEST(LibraryLoadTest, PrefhostLoadCreatesTheSettingsFile) {
  TempDir windir;
  ASSERT_EQ(RunPrefhost({"load"}, windir.Path()), 0);
  EXPECT_EQ(windir.Read("torvix5.ini"), kFreshSettings);
  // A second load finds every key and leaves the file as it is.
  ASSERT_EQ(RunPrefhost({"load"}, windir.Path()), 0);
  EXPECT_EQ(windir.Read("torvix5.ini"), kFreshSettings);
}

TEST(LibraryLoadTest, LoadingTheSimulatorCreatesTheSettingsFile) {
  TempDir windir;
  ASSERT_EQ(LoadInChild("libSimulator.so", windir.Path()), 0);
  EXPECT_EQ(windir.Read("torvix5.ini"), kFreshSettings);
}

TEST(LibraryLoadTest, PrefhostRejectsBadArguments) {
  const std::vector<std::vector<std::string>> cases = {{"bogus"}, {"load", "extra"}};
  for (const auto& args : cases) {
    TempDir windir;
    EXPECT_EQ(RunPrefhost(args, windir.Path()), 2) << args.size();
    EXPECT_FALSE(std::filesystem::exists(windir / "torvix5.ini"));
  }
}

TEST(LibraryLoadTest, TheLibrariesKeepTheirSharedCodeToThemselves) {
  for (const char* library : {"libSimulator.so", "libPrefdlg.so"}) {
    TempDir windir;
    ::setenv("WINDIR", windir.Path().c_str(), 1);
    // Kept mapped after dlclose, so that at exit the leak check still sees
    // what the library and the system libraries it pulled in hold.
    void* handle =
        ::dlopen((kBinDir + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ::unsetenv("WINDIR");
    ASSERT_NE(handle, nullptr) << ::dlerror();
    // shared::LoadSettings and shared::SettingsFileName stay inside.
    EXPECT_EQ(::dlsym(handle, "_ZN6shared12LoadSettingsEv"), nullptr) << library;
    EXPECT_EQ(::dlsym(handle, "_ZN6shared16SettingsFileNameB5cxx11E"), nullptr) << library;
    ::dlclose(handle);
  }
}

}  // namespace
