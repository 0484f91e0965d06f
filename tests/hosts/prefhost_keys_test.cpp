// prefhost get and set: one key of the settings file from a script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/profile_file.h"
#include "support/temp_dir.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct HostRun {
  int exitCode = -1;
  std::string output;
};

// Runs a shell command with WINDIR set to dir; $PREFHOST names the host.
HostRun RunShell(const TempDir& dir, const std::string& command) {
  const std::string line = "WINDIR=" + Quoted(dir.Path()) + " PREFHOST=" + Quoted(PREFHOST_PATH) +
                           " sh -c " + Quoted(command) + " 2>/dev/null";
  HostRun run;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

HostRun RunHost(const TempDir& dir, const std::vector<std::string>& args) {
  std::string command = "\"$PREFHOST\"";
  for (const std::string& arg : args) command += " " + Quoted(arg);
  return RunShell(dir, command);
}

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

TEST(PrefhostKeysTest, GetAndSetReadAndWriteOneKey) {
  TempDir dir;
  for (const KeyStep& step : kSteps) {
    const HostRun run = RunHost(dir, step.args);
    EXPECT_EQ(run.exitCode, step.exitCode) << step.args[0] << " " << step.args[1];
    EXPECT_EQ(run.output, step.output) << step.args[0] << " " << step.args[1];
  }
  EXPECT_EQ(dir.Read("torvix5.ini"),
            "[System]\nUnits=MM\n\n[Mill]\nTools= tool lib.tdb \nQuoted=\"a;b\"\nEmpty=\n");
}

TEST(PrefhostKeysTest, ThreeConcurrentLoopsOfSetLoseNothing) {
  constexpr int kLoops = 3;
  constexpr int kKeysPerLoop = 25;
  TempDir dir;
  // Each loop writes keys of its own into a section that all three share.
  std::string script;
  for (int loop = 1; loop <= kLoops; ++loop) {
    script += "(i=1; while [ $i -le " + std::to_string(kKeysPerLoop) + " ]; do "
              "\"$PREFHOST\" set Shared loop" + std::to_string(loop) + "key$i " +
              std::to_string(loop) + ".$i || exit 1; i=$((i+1)); done) & p" +
              std::to_string(loop) + "=$!; ";
  }
  script += "wait $p1 && wait $p2 && wait $p3";
  ASSERT_EQ(RunShell(dir, script).exitCode, 0);
  const std::string file = dir / "torvix5.ini";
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
