// prefhost get and set: one key of the settings file from a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/profile_file.h"
#include "support/program_run.h"

namespace {

using host_test::ProgramRun;
using host_test::ScratchFolder;

struct KeyStep {
  std::vector<std::string> args;
  int exitCode;
  const char* output;
};

// One settings file through a sequence of commands.
const KeyStep kSteps[] = {
    {{"get", "System", "Units"}, 1, ""},
    {{"set", "System", "Units", "INCH"}, 0, ""},
    {{"get", "system", "UNITS"}, 0, "INCH\n"},
    {{"set", "Mill", "Tools", " tool lib.tdb "}, 0, ""},
    {{"get", "Mill", "Tools"}, 0, "tool lib.tdb\n"},
    {{"set", "Mill", "Quoted", "\"a;b\""}, 0, ""},
    {{"get", "Mill", "Quoted"}, 0, "a;b\n"},
    {{"set", "Mill", "Empty", ""}, 0, ""},
    {{"get", "Mill", "Empty"}, 0, "\n"},
    {{"set", "System", "Units", "MM"}, 0, ""},
    {{"get", "System", "Units"}, 0, "MM\n"},
    {{"set", "S", "a=b", "v"}, 2, ""},
    {{"set", "S]", "k", "v"}, 2, ""},
    {{"set", "S", "k", "two\nlines"}, 2, ""},
    {{"set", " ", "k", "v"}, 2, ""},
    {{"set", "S", "k"}, 2, ""},
    {{"get", "S"}, 2, ""},
    {{"get", "S", "k", "v"}, 2, ""},
};

std::string SettingsFile(const ScratchFolder& folder) {
  return (folder.Work() / "windows" / "torvix5.ini").string();
}

// A failed get names what is missing: the file, the section or the key.
TEST(PrefhostKeysTest, GetSaysWhatIsMissing) {
  const ScratchFolder folder;
  const std::string missingFile = folder.Run(PREFHOST_PATH, {"get", "System", "Units"}).err;
  EXPECT_NE(missingFile.find("no settings file "), std::string::npos) << missingFile;
  host_test::WriteText(SettingsFile(folder), "[System]\nUnits=MM\n[Empty]\n");
  const struct {
    const char* section;
    const char* key;
    const char* says;
  } cases[] = {
      {"Mill", "Units", "no section [Mill] in "},
      {"system", "Language", "no key Language in section [system] of "},
      // A section without keys still exists.
      {"EMPTY", "Units", "no key Units in section [EMPTY] of "},
  };
  for (const auto& c : cases) {
    const ProgramRun run = folder.Run(PREFHOST_PATH, {"get", c.section, c.key});
    EXPECT_EQ(run.status, 1) << c.section;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("torvix5.ini"), std::string::npos) << run.err;
  }
}

TEST(PrefhostKeysTest, GetAndSetReadAndWriteOneKey) {
  const ScratchFolder folder;
  for (const KeyStep& step : kSteps) {
    const ProgramRun run = folder.Run(PREFHOST_PATH, step.args);
    EXPECT_EQ(run.status, step.exitCode) << step.args[0] << " " << step.args[1];
    EXPECT_EQ(run.out, step.output) << step.args[0] << " " << step.args[1];
    // Every failure says why in one line.
    EXPECT_EQ(run.err.empty(), step.exitCode == 0) << step.args[0] << " " << step.args[1];
  }
  EXPECT_EQ(host_test::ReadText(SettingsFile(folder)),
            "[System]\nUnits=MM\n\n[Mill]\nTools= tool lib.tdb \nQuoted=\"a;b\"\nEmpty=\n");
}

TEST(PrefhostKeysTest, ThreeConcurrentLoopsOfSetLoseNothing) {
  constexpr int kLoops = 3;
  constexpr int kKeysPerLoop = 25;
  const ScratchFolder folder;
  // Each loop writes keys of its own into a section that all three share.
  std::string script = "PREFHOST='" + std::string(PREFHOST_PATH) + "'; ";
  for (int loop = 1; loop <= kLoops; ++loop) {
    script += "(i=1; while [ $i -le " + std::to_string(kKeysPerLoop) +
              " ]; do "
              "\"$PREFHOST\" set Shared loop" +
              std::to_string(loop) + "key$i " + std::to_string(loop) +
              ".$i || exit 1; i=$((i+1)); done) & p" + std::to_string(loop) + "=$!; ";
  }
  script += "wait $p1 && wait $p2 && wait $p3";
  ASSERT_EQ(folder.Run("/bin/sh", {"-c", script}).status, 0);
  const std::string file = SettingsFile(folder);
  int lost = 0;
  for (int loop = 1; loop <= kLoops; ++loop) {
    for (int i = 1; i <= kKeysPerLoop; ++i) {
      const std::string key = "loop" + std::to_string(loop) + "key" + std::to_string(i);
      const std::string value = std::to_string(loop) + "." + std::to_string(i);
      lost += platform::GetProfileString("Shared", key, "", file) != value;
    }
  }
  EXPECT_EQ(lost, 0);
}

}  // namespace
