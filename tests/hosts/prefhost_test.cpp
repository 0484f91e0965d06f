// prefhost drives the exported dialog like a host would, without a display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/profile_file.h"
#include "support/program_run.h"

namespace {

struct HostRun {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// Environment variables a run sets (a null value removes the variable).
using Variables = std::vector<std::pair<const char*, const char*>>;

// Far beyond any run: a host that waits for an answer nobody can give
// fails the test instead of hanging it.
constexpr unsigned kHungHostSeconds = 120;

class PrefhostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  HostRun Run(const QStringList& args,
              const Variables& variables = {{"QT_QPA_PLATFORM", "offscreen"}}) {
    host_test::ProgramSetting setting;
    setting.folder = dir_.path().toStdString();
    setting.variables.emplace_back("WINDIR", dir_.path().toStdString());
    for (const auto& [name, value] : variables) {
      if (value != nullptr)
        setting.variables.emplace_back(name, value);
      else
        setting.variables.emplace_back(name, std::nullopt);
    }
    setting.timeLimitSeconds = kHungHostSeconds;
    std::vector<std::string> arguments;
    for (const QString& arg : args) arguments.push_back(arg.toStdString());
    const host_test::ProgramRun run = host_test::RunProgram(PREFHOST_PATH, arguments, setting);
    if (run.timedOut)
      ADD_FAILURE() << "prefhost " << args.join(' ').toStdString() << " did not end";
    return {run.status, run.out, run.err};
  }

  std::string Key(const char* section, const char* key) const {
    return platform::GetProfileString(section, key, "<missing>",
                                      (dir_.path() + "/torvix5.ini").toStdString());
  }

  QString Path(const char* name) const { return dir_.path() + "/" + name; }

 private:
  QTemporaryDir dir_;
};

// OK saves every page (an IMC key appears, a Mill number takes the page's
// format); Cancel saves nothing beyond what loading the settings wrote.
struct AutoAnswer {
  const char* answer;
  const char* output;
  const char* tolByUnits;
  const char* xCornerAngle;
};

class PrefhostAutoTest : public PrefhostTest, public ::testing::WithParamInterface<AutoAnswer> {};

TEST_P(PrefhostAutoTest, AnswersTheDialogAndSavesAccordingly) {
  const AutoAnswer& c = GetParam();
  const HostRun run = Run({"--auto", c.answer});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, c.output);
  EXPECT_EQ(Key("IMC", "TolByUnits"), c.tolByUnits);
  EXPECT_EQ(Key("Mill", "XCorner_Angle"), c.xCornerAngle);
}

INSTANTIATE_TEST_SUITE_P(Answers, PrefhostAutoTest,
                         ::testing::Values(AutoAnswer{"ok", "modal result: 1\n", "Y", "50.00"},
                                           AutoAnswer{"cancel", "modal result: 2\n", "<missing>",
                                                      "50"}),
                         [](const auto& info) { return std::string(info.param.answer); });

// A file that cannot be written (beyond the size limit, here a sparse 2 GB
// file): the message of the failed save goes to stderr and is dismissed, and
// the exit status says that something went wrong, instead of a message box
// waiting for a person.
TEST_F(PrefhostTest, AutoOkOnAFileThatCannotBeWrittenPrintsTheMessageAndEnds) {
  const std::string settings = Path("torvix5.ini").toStdString();
  { std::ofstream(settings) << "[System]\nUnits=INCH\n"; }
  std::filesystem::resize_file(settings, std::uintmax_t(2) << 30);
  const HostRun run = Run({"--auto", "ok"});
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_EQ(run.output, "modal result: 1\n");
  EXPECT_NE(run.errors.find("prefhost: The settings could not be saved to " + settings),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(std::filesystem::file_size(settings), std::uintmax_t(2) << 30);
}

// A lock that another program holds is waited for 10 s, then the write
// fails naming the lock file. For a settings file that is a link, that is
// the lock beside the file it points to, as the README tells other programs.
TEST_F(PrefhostTest, AHeldLockIsWaitedForTenSecondsThenNamed) {
  const std::filesystem::path shared = Path("shared").toStdString();
  std::filesystem::create_directory(shared);
  std::ofstream(shared / "real.ini") << "[System]\nUnits=MM\n";
  std::filesystem::create_symlink(shared / "real.ini", Path("torvix5.ini").toStdString());
  const std::string lockFile = (shared / "real.ini.lock").string();
  const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  const HostRun run = Run({"set", "System", "Units", "INCH"});
  const auto waited = std::chrono::steady_clock::now() - start;
  ::close(held);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("another program holds the lock " + lockFile + " (waited 10 s)"),
            std::string::npos)
      << run.errors;
  EXPECT_GE(waited, std::chrono::seconds(10));
  EXPECT_EQ(Key("System", "Units"), "MM");
}

TEST_F(PrefhostTest, ScreenshotSavesOnePicturePerPageThenCancels) {
  const HostRun run = Run({"--screenshot", Path("shots")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "modal result: 2\n");
  for (const char* page : {"trace", "draftor", "imc", "mill", "general"}) {
    const QImage picture(Path("shots") + "/" + page + ".png");
    EXPECT_EQ(picture.size(), QSize(386, 325)) << page;
  }
}

// Without a display the library would have to bring its own application on
// the offscreen platform, where nobody sees the dialog: RunSetup refuses at
// once, says why, and the first show never loads a page.
TEST_F(PrefhostTest, WithoutADisplayRunSetupReturnsTwoAtOnceAndSaysWhy) {
  const std::pair<const char*, Variables> cases[] = {
      {"nothing set",
       {{"QT_QPA_PLATFORM", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}},
      {"offscreen asked for",
       {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}},
      // No X server listens on display 97.
      {"unreachable display",
       {{"QT_QPA_PLATFORM", nullptr}, {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", nullptr}}},
  };
  for (const auto& [name, variables] : cases) {
    const HostRun run = Run({}, variables);
    EXPECT_EQ(run.exitCode, 0) << name;
    EXPECT_EQ(run.output, "modal result: 2\n") << name;
    EXPECT_NE(run.errors.find("RunSetup: no display to show the \"System Options\" dialog on"),
              std::string::npos)
        << name << ": " << run.errors;
    EXPECT_EQ(Key("IMC", "TolValue"), "<missing>") << name;
  }
}

// Help and version go to standard output with status 0; the help names every
// command of the usage.
TEST_F(PrefhostTest, HelpAndVersionPrintTheirTextAndSucceed) {
  for (const char* flag : {"-h", "--help"}) {
    const HostRun run = Run({flag});
    EXPECT_EQ(run.exitCode, 0) << flag;
    EXPECT_EQ(run.errors, "") << flag;
    for (const char* command :
         {"prefhost --auto ok|cancel", "prefhost --screenshot DIR", "prefhost load",
          "prefhost calc [--] EXPR", "prefhost get SECTION KEY", "prefhost set SECTION KEY VALUE",
          "exit status"})
      EXPECT_NE(run.output.find(command), std::string::npos) << flag << ": " << command;
  }
  const HostRun version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("prefhost ", 0), 0u) << version.output;
  // An unknown command gets the usage on standard error.
  const HostRun unknown = Run({"--helper"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.output, "");
  EXPECT_EQ(unknown.errors.rfind("usage: prefhost\n", 0), 0u) << unknown.errors;
}

// Qt's note about an unset XDG_RUNTIME_DIR is noise to a user: no command
// prints it.
TEST_F(PrefhostTest, NoCommandPrintsQtsRuntimeFolderNote) {
  const Variables unset = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", nullptr}};
  for (const QStringList& args :
       {QStringList{"--auto", "cancel"}, QStringList{"load"}, QStringList{}}) {
    const HostRun run = Run(args, unset);
    EXPECT_EQ(run.errors.find("XDG_RUNTIME_DIR"), std::string::npos)
        << args.join(' ').toStdString() << ": " << run.errors;
  }
}

TEST_F(PrefhostTest, BadArgumentsAreRefused) {
  for (const QStringList& args : {QStringList{"--auto"}, QStringList{"--auto", "maybe"},
                                  QStringList{"--screenshot"}, QStringList{"--auto", "ok", "more"}})
    EXPECT_EQ(Run(args).exitCode, 2) << args.join(' ').toStdString();
}

struct CalcCase {
  QStringList args;
  int exitCode;
  const char* output;
};

TEST_F(PrefhostTest, CalcPrintsTheValueAndTheResultCode) {
  const CalcCase cases[] = {
      {{"calc", "2+3*4"}, 0, "value=14 code=0\n"},
      // Degrees; the value in its shortest round-trip form.
      {{"calc", "SIN(30)"}, 0, "value=0.49999999999999994 code=0\n"},
      {{"calc", "--", "-(2+3)"}, 0, "value=5 code=0\n"},
      {{"calc", "--", "2^-1"}, 0, "value=0.5 code=0\n"},
      {{"calc", "1/0"}, 0, "value=0 code=1\n"},
      {{"calc", "1/0^2"}, 0, "value=0 code=1\n"},
      {{"calc", "8/2^0"}, 0, "value=8 code=0\n"},
      {{"calc", "10^400"}, 0, "value=0 code=9\n"},
      {{"calc", "ACOS(0)+ACOS(0)"}, 0, "value=180 code=0\n"},
      {{"calc", "TAN(90)"}, 0, "value=0 code=7\n"},
      {{"calc", "Z"}, 0, "value=0 code=-1\n"},
      // An empty text fails, as blanks do.
      {{"calc", ""}, 0, "value=0 code=-1\n"},
      {{"calc", "--", ""}, 0, "value=0 code=-1\n"},
      {{"calc", " "}, 0, "value=0 code=-1\n"},
      // An expression starting with "-" needs the "--" before it.
      {{"calc", "-(2+3)"}, 2, ""},
      {{"calc"}, 2, ""},
      {{"calc", "--"}, 2, ""},
      {{"calc", "1", "2"}, 2, ""},
      {{"calc", "--", "1", "2"}, 2, ""},
  };
  for (const CalcCase& c : cases) {
    const HostRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_EQ(run.output, c.output) << c.args.join(' ').toStdString();
  }
}

TEST_F(PrefhostTest, CalcRefusesAnExpressionBeyond255Characters) {
  // "1+1+...+1" of 10,001 characters: cut to 255 it would read as 128.
  QFile fixture(QString(TORVIX_FIXTURES) + "/components/calculator/sum_10001.txt");
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QString expression = QString::fromLatin1(fixture.readAll()).trimmed();
  ASSERT_EQ(expression.size(), 10001);
  const HostRun run = Run({"calc", expression});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "value=0 code=-1\n");
}

}  // namespace
