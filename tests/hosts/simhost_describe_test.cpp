// Runs `simhost describe` as a program and checks its exit status and output.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using host_test::Fixture;
using host_test::ProgramRun;
using host_test::ScratchFolder;

ProgramRun Describe(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"describe"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return ScratchFolder().Run(SIMHOST_PATH, words);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(SimhostDescribe, ExitStatusAndOutput) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> outLines;  // each must appear as a whole line
    std::string errText;
  } cases[] = {
      {{Fixture("stream/sample_v5.sim"), "--entities"},
       0,
       {"result: 0", "entities: 14", "Group : Contour 1", "Group : 0.000,0.000,80.000,30.000",
        "Group sons count: 2 Group Entity count: 0", "Entity count :4",
        "Line : 0.000,0.000,40.000,0.000", "Group : Second"},
       ""},
      {{Fixture("stream/sample_v4.sim")}, 0, {"result: 0", "entities: 12"}, ""},
      {{Fixture("stream/no_entities.sim"), "--entities"},
       3,
       {"result: -1", "entities: 0", "Group : G"},
       "holds no entity"},
      {{Fixture("stream/no_groups.sim")}, 3, {"result: -1", "entities: 0"}, "holds no group"},
      {{Fixture("stream/truncated_in_chain.sim")},
       4,
       {},
       "Stream read error in " + Fixture("stream/truncated_in_chain.sim")},
      {{Fixture("stream/absent.sim")}, 7, {}, "no such file: " + Fixture("stream/absent.sim")},
      {{Fixture("stream")}, 7, {}, "is a folder"},
      {{Fixture("stream/not_a_toolpath.bin")},
       2,
       {},
       "neither a toolpath stream nor a G-code program"},
      // Text is read as a G-code program: prose is one with an error on its first line.
      {{Fixture("stream/not_a_toolpath.txt")},
       6,
       {},
       Fixture("stream/not_a_toolpath.txt") + ":1: "},
      {{}, 2, {}, "missing FILE"},
      {{Fixture("stream/sample_v5.sim"), "extra"}, 2, {}, "unexpected argument \"extra\""},
      {{Fixture("stream/sample_v5.sim"), "--count", "4"},
       2,
       {},
       "--count is not an option of describe"},
  };
  for (const auto& c : cases) {
    const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
    const ProgramRun run = Describe(c.arguments);
    EXPECT_EQ(run.status, c.status) << label << "\n" << run.err;
    for (const std::string& line : c.outLines)
      EXPECT_TRUE(HasLine(run.out, line)) << label << ": " << line;
    if (c.outLines.empty()) {
      EXPECT_EQ(run.out, "") << label;
    }
    if (c.status == 0) {
      EXPECT_EQ(run.err, "") << label;
    } else {
      EXPECT_NE(run.err.find(c.errText), std::string::npos) << label << ": " << run.err;
      EXPECT_EQ(Lines(run.err).size(), 1u) << label << ": " << run.err;
    }
  }
}

// The sample toolpath as built in the stream tests: a rectangle 0..40 x
// 0..30 at z -1 with a lead-in and a lead-out, a full circle of two half
// arcs (10,10)-(20,10) at z -2, a circle, a spline, a point, two five-axis
// lines, and a second group with one line (0,0,0)-(1,1,-1). The arcs reach
// y 5..15, inside the rectangle.
TEST(SimhostDescribe, SurveyOfTheSampleInAlignedColumns) {
  const ProgramRun run = Describe({Fixture("stream/sample_v5.sim")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::vector<std::string>> expected = {
      {"x extent", "0 .. 40 mm"},
      {"y extent", "0 .. 30 mm"},
      {"z extent", "-2 .. 0 mm"},
      {"groups", "2"},
      {"chains", "7"},
      {"arc entities", "2"},
      {"circle entities", "1"},
      {"line entities", "7"},
      {"point entities", "1"},
      {"spline entities", "1"},
      {"five-axis line entities", "2"},
      {"lines to cut", "5"},
      {"arcs to cut", "2"},
  };
  const std::vector<std::string> lines = Lines(run.out);
  size_t valueColumn = std::string::npos;
  for (const auto& row : expected) {
    bool found = false;
    for (const std::string& line : lines) {
      if (!line.starts_with(row[0] + "  ")) continue;
      found = true;
      const size_t column = line.find_first_not_of(' ', row[0].size());
      EXPECT_EQ(line.substr(column), row[1]) << line;
      if (valueColumn == std::string::npos) valueColumn = column;
      EXPECT_EQ(column, valueColumn) << "not aligned: " << line;
    }
    EXPECT_TRUE(found) << row[0];
  }
  // The tools: a ball-nose of diameter 6 and corner radius 3 in the first
  // group; the default tool (flat, diameter 1) in the second.
  bool ball = false, flat = false;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.size() >= 2 && w[0] == "Contour" && w[1] == "1")
      ball = line.find("ball-nose") != std::string::npos && w.size() >= 5 && w[3] == "6" &&
             w[4] == "3";
    if (!w.empty() && w[0] == "Second")
      flat = line.find("flat end mill") != std::string::npos && w.size() >= 5 && w[4] == "1";
  }
  EXPECT_TRUE(ball) << run.out;
  EXPECT_TRUE(flat) << run.out;
}

}  // namespace
