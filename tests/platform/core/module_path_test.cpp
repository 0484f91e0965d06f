// Files named "%EXEPath%..." are found beside the program first, then beside
// the library that asks: a library copied to a folder of its own, with a
// language file beside it, is loaded and asked.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/exe_path.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using ProbeFunction = void (*)(const char*, char*, size_t);

TEST(ModulePath, ProgramFirstThenTheLibraryItself) {
  TempDir folder;
  const fs::path libraryFolder = fs::path(folder.Path()) / "lib";
  fs::create_directories(libraryFolder);
  fs::copy_file(TORVIX_PROBE_LIBRARY, libraryFolder / "libprobe.so");
  const std::string program = fs::path(platform::ExePath()).string();
  const std::string programFile = fs::path(TORVIX_TEST_PROGRAM).filename().string();
  std::ofstream(libraryFolder / "Beside.lan") << "language file beside the library\n";
  // A file of the program's folder, present beside the library as well.
  std::ofstream(libraryFolder / programFile) << "a copy\n";

  void* library = dlopen((libraryFolder / "libprobe.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto probe =
      reinterpret_cast<ProbeFunction>(dlsym(library, "ProbeFindBesideProgramOrLibrary"));
  ASSERT_NE(probe, nullptr);
  const std::string besideLibrary = fs::canonical(libraryFolder).string() + "/";
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"%EXEPath%Beside.lan", besideLibrary + "Beside.lan"},
      {"%EXEPath%" + programFile, program + programFile},
      {"%EXEPath%Nowhere.lan", program + "Nowhere.lan"},
      {"plain/Beside.lan", "plain/Beside.lan"},
  };
  for (const auto& c : cases) {
    char found[4096];
    probe(c.name.c_str(), found, sizeof found);
    EXPECT_EQ(std::string(found), c.expected) << c.name;
  }
  dlclose(library);
  // Code linked into the program finds its files beside the program only.
  EXPECT_EQ(platform::FindBesideProgramOrLibrary("%EXEPath%Beside.lan"), program + "Beside.lan");
}

}  // namespace
