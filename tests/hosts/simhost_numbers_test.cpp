// Numbers at and beyond the ends of their range, wherever simhost turns one
// that it was given into a count, an index or a clock: each ends with a
// clear status (and under the sanitizers with no undefined conversion),
// never with a hang, a crash or a wrapped value.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "playback_bar.h"
#include "support/program_run.h"

namespace {

using host_test::Fixture;
using host_test::ProgramRun;
using host_test::ProgramSetting;
using host_test::ScratchFolder;
using host_test::Words;
using host_test::WriteText;

constexpr int kDone = 0, kBadArguments = 2, kNoGrid = 5;

TEST(SimhostNumbers, ExtremeValuesOnTheCommandLineEndWithAClearStatus) {
  const std::string sample = Fixture("stream/sample_v5.sim");
  const struct {
    const char* words;  // after the command's FILE
    const char* command;
    bool program;
    int status;
    const char* errText;  // in the line on standard error, when not null
  } cases[] = {
      // The depth legend of a stock 1.7e308 mm deep: its marks were summed by
      // a step too large to move the sum, for ever.
      {"--stock 0,0,-1.7e308,40,30,0 --count 10 -o p.png", "render", false, kDone, nullptr},
      // A top beyond a single: the stock refused it, and render said "done"
      // over an empty picture while heights blamed the memory.
      {"--stock 0,0,-1e308,40,30,1e308 --count 10 -o p.png", "render", false, kNoGrid,
       "top Z1 = 1E308 mm is beyond the heights a stock holds"},
      {"--stock 0,0,-1e308,40,30,1e308 --count 10 -o h.bin", "heights", false, kNoGrid,
       "top Z1 = 1E308 mm is beyond the heights a stock holds"},
      // No whole cell across the stock: the same.
      {"--stock 0,0,-5,1,30,0 --count 10 -o p.png", "render", false, kNoGrid,
       "the stock is 1 mm wide in x, at most half a cell: no cell fits"},
      {"--stock 0,0,-5,40,30,0 --count 1 -o h.bin", "heights", false, kNoGrid,
       "the stock is 30 mm deep in y, at most half a cell"},
      // Corners more than 2^32 cells from the origin.
      {"--stock 1000000000000,0,-5,1000000000040,30,0 --count 10 -o h.bin", "heights", false,
       kNoGrid, "from the origin; move the stock nearer the origin or use larger cells"},
      // In inches, a stock beyond a double once in millimetres: its extent is
      // no number, and neither was the count of cells worked out from it.
      {"--stock 1e308,0,-1,1e308,1,0 --units inch --cell 1 -o h.bin", "heights", true, kNoGrid,
       "has no extent"},
      {"--stock 0,0,-5,40,30,0 --cell 1e-300 -o h.bin", "heights", false, kNoGrid,
       "beyond the stock's limit"},
      {"--stock 0,0,-5,40,30,0 --cell 1e300 -o h.bin", "heights", false, kNoGrid, "no cell fits"},
      {"--stock 0,0,-5,40,30,0 --count 2147483647 -o h.bin", "heights", false, kNoGrid,
       "beyond the stock's limit"},
      {"--stock 0,0,-5,40,30,0 --count -2147483648 -o h.bin", "heights", false, kNoGrid,
       "the larger count must be 1 or more"},
      {"--stock 0,0,-5,40,30,0 --count 2147483648 -o h.bin", "heights", false, kBadArguments,
       "--count takes one or two whole numbers"},
      {"--stock -1e308,-1e308,-5,1e308,1e308,0 --count 10 -o h.bin", "heights", false, kNoGrid,
       nullptr},
      {"--stock 0,0,-5,40,30,0 --count 10 -o p.png --size 99999999999x16", "render", false,
       kBadArguments, "--size takes WxH"},
      {"--stock 0,0,-5,40,30,0 --count 10 --at line:99999999999", "view", true, kBadArguments,
       "--at takes"},
      {"--stock 0,0,-5,40,30,0 --count 10 --at 1e308%", "view", true, kBadArguments, "--at takes"},
      {"--stock 0,0,-5,40,30,0 --count 10 --benchmark 1e308", "view", true, kBadArguments,
       "--benchmark takes"},
      {"--rapid-rate 1e-300", "describe", true, kDone, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.words);
    const ScratchFolder folder;
    std::string input = sample;
    if (c.program) {
      input = (folder.Work() / "p.ngc").string();
      // A motion of a billion millimetres at a feed of a millionth of a
      // millimetre a minute: a run time far beyond any clock's.
      WriteText(input, "G1 F0.000001 X1000000000\nG0 X0\nM2\n");
    }
    std::vector<std::string> arguments{c.command, input};
    for (const std::string& word : Words(c.words)) arguments.push_back(word);
    if (c.program) arguments.insert(arguments.end(), {"--tool", "0:D=6,C=0"});
    ProgramSetting setting;
    setting.timeLimitSeconds = 60;
    const ProgramRun run = folder.Run(SIMHOST_PATH, arguments, setting);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status != kDone) {
      EXPECT_NE(run.err.find("simhost " + std::string(c.command) + ": "), std::string::npos)
          << run.err;
    }
    if (c.errText != nullptr) {
      EXPECT_NE(run.err.find(c.errText), std::string::npos) << run.err;
    }
  }
}

// The viewer's clock of a run: tenths below an hour, whole seconds past it,
// and a run longer than a billion hours (a tiny feed over a long motion)
// shown as a billion hours rather than as a wrapped or negative time.
TEST(SimhostNumbers, RunTimesBeyondAnyClockStopAtABillionHours) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0:00.0"},
      {-3, "0:00.0"},
      {std::nan(""), "0:00.0"},
      {59.96, "0:59.9"},
      {3599.9, "59:59.9"},
      {3600, "1:00:00"},
      {86399, "23:59:59"},
      {3.6e12, "1000000000:00:00"},
      {6e22, "1000000000:00:00"},
      {kInfinity, "1000000000:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(simhost::RunTimeText(c.seconds).toStdString(), c.text) << c.seconds;

  // A run of endless length: the handle stays at the start, the clock at
  // its end, wherever the moment is.
  simhost::PlaybackBar bar;
  bar.SetRun(kInfinity);
  for (const double moment : {0.0, 5.0, kInfinity}) {
    bar.ShowMoment(moment, 0, 2);
    EXPECT_EQ(bar.findChild<QSlider*>("Timeline")->value(), 0) << moment;
    EXPECT_NE(bar.findChild<QLabel*>("TimeLabel")->text().toStdString().find("/ 1000000000:00:00"),
              std::string::npos)
        << moment;
  }
}

}  // namespace
