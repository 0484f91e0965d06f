// The example host of docs/hosting.md, built and run as a user would: it
// posts the toolpath, calls ShowSimulationStatus and exits with its status.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using host_test::Fixture;
using host_test::ProgramRun;
using host_test::ScratchFolder;

long CoveredPixels(const std::string& out) {
  const std::string lead = "pixels covered by the stock: ";
  const size_t at = out.find(lead);
  return at == std::string::npos ? -1 : std::stol(out.substr(at + lead.size()));
}

TEST(ExampleHost, PostsCallsAndReportsEveryStatus) {
  const std::string pocket = std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim";
  const std::string stock = "0,0,-20,100,70,0";
  const struct {
    std::string toolpath;
    std::string count;
    int status;
    std::string line;
    bool drawn;
    bool mailKept;
  } cases[] = {
      {pocket, "400", 0, "ShowSimulationStatus: 0 (drawn)", true, false},
      {Fixture("stream/no_groups.sim"), "400", 3, "ShowSimulationStatus: 3 (nothing to cut)", false,
       false},
      {Fixture("stream/truncated_in_chain.sim"), "400", 4, "ShowSimulationStatus: 4 (read error)",
       false, true},
      {pocket, "0", 5, "ShowSimulationStatus: 5 (no grid)", false, false},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const ProgramRun run =
        folder.Run(EXAMPLE_HOST_PATH, {c.toolpath, c.count, stock, "picture.ppm"});
    EXPECT_EQ(run.status, c.status) << c.line << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(c.line + "\n"), std::string::npos) << run.out;
    const long covered = CoveredPixels(run.out);
    if (c.drawn) {
      // The stock fills most of the 320 x 240 picture.
      EXPECT_GT(covered, 320 * 240 / 2) << run.out;
    } else {
      EXPECT_EQ(covered, 0) << c.line;
    }
    EXPECT_EQ(fs::file_size(folder.Work() / "picture.ppm"), 15u + 320 * 240 * 3) << c.line;
    // The default mail directory, relative to the working directory.
    EXPECT_EQ(fs::exists(folder.Work() / "mail-box" / "mail.sim"), c.mailKept) << c.line;
  }
}

// The mail directory named by the settings is the one the example posts to.
TEST(ExampleHost, FollowsTheMailDirectoryOfTheSettings) {
  ScratchFolder folder;
  host_test::WriteText(folder.Work() / "windows" / "torvix5.ini",
                       "[directories]\n  mail = \"elsewhere\\inbox\"\n");
  fs::create_directories(folder.Work() / "elsewhere");
  const std::string truncated = Fixture("stream/truncated_in_chain.sim");
  const ProgramRun run = folder.Run(EXAMPLE_HOST_PATH, {truncated, "100", "0,0,-20,100,70,0"});
  // The library read the file the example posted there, and kept it.
  EXPECT_EQ(run.status, 4) << run.out << run.err;
  EXPECT_TRUE(fs::exists(folder.Work() / "elsewhere" / "inbox" / "mail.sim"));
}

// The compile line that docs/hosting.md gives, read from the guide itself.
std::string GuideCompileLine() {
  std::ifstream guide(std::string(TORVIX_SOURCE_DIR) + "/docs/hosting.md");
  std::string line;
  while (std::getline(guide, line))
    if (line.rfind("cc ", 0) == 0 && line.find("example_host.c") != std::string::npos) return line;
  return {};
}

// A host developer builds the example from the guide's line, puts the library
// beside it and runs it.
TEST(ExampleHost, BuildsAndRunsFromTheGuidesCompileLine) {
  const std::string compile = GuideCompileLine();
  ASSERT_FALSE(compile.empty()) << "docs/hosting.md has no cc line for example_host.c";
  for (const char* needed : {"-lEGL", "-lGL", "-ldl"})
    EXPECT_NE(compile.find(needed), std::string::npos) << compile;
  ScratchFolder folder;
  // The line runs from the repository root; the folder stands in for it.
  for (const char* part : {"include", "examples"})
    fs::create_directory_symlink(fs::path(TORVIX_SOURCE_DIR) / part, folder.Work() / part);
  fs::create_symlink(SIMULATOR_LIBRARY_PATH, folder.Work() / "libSimulator.so");
  // The compiler runs without the sanitizer runtime that a sanitized test
  // run preloads; the program it builds runs with it, like the library.
  host_test::ProgramSetting compiling;
  compiling.variables = {{"LD_PRELOAD", std::nullopt}};
  const ProgramRun built = folder.Run("/bin/sh", {"-c", compile}, compiling);
  ASSERT_EQ(built.status, 0) << compile << "\n" << built.err;
  const ProgramRun run =
      folder.Run((folder.Work() / "example_host").string(),
                 {std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim", "200", "0,0,-20,100,70,0"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_GT(CoveredPixels(run.out), 320 * 240 / 2) << run.out;
}

// TORVIX_QT_MESSAGES silences or redirects Qt's messages for a host that
// cannot install a handler; Qt's runtime-folder note never shows.
TEST(ExampleHost, QtMessagesFollowTheVariable) {
  // The offscreen platform's note, which every run without a display gets.
  const std::string note = "This plugin does not support raise()";
  const std::string pocket = std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim";
  const auto runWith = [&](const ScratchFolder& folder, std::optional<std::string> messages) {
    host_test::ProgramSetting setting;
    setting.variables = {{"DISPLAY", std::nullopt},
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"XDG_RUNTIME_DIR", std::nullopt},
                         {"TORVIX_QT_MESSAGES", messages}};
    return folder.Run(EXAMPLE_HOST_PATH, {pocket, "100", "0,0,-20,100,70,0"}, setting);
  };
  ScratchFolder folder;
  const ProgramRun plain = runWith(folder, std::nullopt);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find(note), std::string::npos) << plain.err;
  EXPECT_EQ(plain.err.find("XDG_RUNTIME_DIR"), std::string::npos) << plain.err;

  const ProgramRun off = runWith(folder, "off");
  EXPECT_EQ(off.status, 0) << off.err;
  EXPECT_EQ(off.err, "");

  const fs::path log = folder.Work() / "qt.log";
  const ProgramRun logged = runWith(folder, log.string());
  EXPECT_EQ(logged.status, 0) << logged.err;
  EXPECT_EQ(logged.err, "");
  const std::string text = host_test::ReadText(log);
  EXPECT_NE(text.find(note + "\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("XDG_RUNTIME_DIR"), std::string::npos) << text;
}

}  // namespace
