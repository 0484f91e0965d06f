// Runs `simhost describe` as a program and checks its exit status and output.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DescribeRun {
  int status;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DescribeRun Describe(const std::string& arguments) {
  const fs::path dir = fs::temp_directory_path() / ("simhost_describe_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string command = std::string("'") + SIMHOST_PATH + "' describe " + arguments + " >'" +
                              (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  const int raw = std::system(command.c_str());
  DescribeRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir / "out"), ReadText(dir / "err")};
  fs::remove_all(dir);
  return run;
}

std::string Fixture(const std::string& name) {
  return "'" + std::string(TORVIX_FIXTURES) + "/stream/" + name + "'";
}

TEST(SimhostDescribe, ExitStatusAndOutput) {
  const struct {
    std::string arguments;
    int status;
    std::vector<std::string> outLines;  // each must appear as a whole line
    std::string errText;
  } cases[] = {
      {Fixture("sample_v5.sim"), 0,
       {"result: 0", "entities: 14", "Group : Contour 1", "Group : 0.000,0.000,80.000,30.000",
        "Group sons count: 2 Group Entity count: 0", "Entity count :4", "Line : 0.000,0.000,40.000,0.000",
        "Group : Second"},
       ""},
      {Fixture("sample_v4.sim"), 0, {"result: 0", "entities: 12"}, ""},
      {Fixture("no_entities.sim"), 3, {"result: -1", "entities: 0", "Group : G"}, ""},
      {Fixture("no_groups.sim"), 3, {"result: -1", "entities: 0"}, ""},
      {Fixture("truncated_in_chain.sim"), 4, {}, "Stream read error"},
      {Fixture("absent.sim"), 2, {}, "no such file"},
      {"", 2, {}, "usage"},
      {Fixture("sample_v5.sim") + " extra", 2, {}, "usage"},
  };
  for (const auto& c : cases) {
    const DescribeRun run = Describe(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
    for (const std::string& line : c.outLines) {
      EXPECT_NE(("\n" + run.out).find("\n" + line + "\n"), std::string::npos) << c.arguments << ": " << line;
    }
    if (c.outLines.empty()) {
      EXPECT_EQ(run.out, "") << c.arguments;
    }
    if (!c.errText.empty()) {
      EXPECT_NE(run.err.find(c.errText), std::string::npos) << c.arguments << ": " << run.err;
    }
  }
}

}  // namespace
