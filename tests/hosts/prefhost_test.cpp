// prefhost drives the exported dialog like a host would, without a display.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "platform/core/profile_file.h"

namespace {

struct HostRun {
  int exitCode = -1;
  std::string output;
};

class PrefhostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  HostRun Run(const QStringList& args) {
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINDIR", dir_.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(environment);
    host.setWorkingDirectory(dir_.path());
    host.start(QStringLiteral(PREFHOST_PATH), args);
    EXPECT_TRUE(host.waitForFinished(-1));
    return {host.exitCode(), host.readAllStandardOutput().toStdString()};
  }

  std::string Key(const char* section, const char* key) const {
    return platform::GetProfileString(section, key, "<missing>", (dir_.path() + "/torvix5.ini").toStdString());
  }

  QString Path(const char* name) const { return dir_.path() + "/" + name; }

 private:
  QTemporaryDir dir_;
};

TEST_F(PrefhostTest, AutoOkSavesEveryPage) {
  const HostRun run = Run({"--auto", "ok"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "modal result: 1\n");
  EXPECT_EQ(Key("IMC", "TolByUnits"), "Y");
  EXPECT_EQ(Key("Mill", "XCorner_Angle"), "50.00");
}

TEST_F(PrefhostTest, AutoCancelSavesNothingBeyondTheLoad) {
  const HostRun run = Run({"--auto", "cancel"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "modal result: 2\n");
  EXPECT_EQ(Key("IMC", "TolByUnits"), "<missing>");
  EXPECT_EQ(Key("Mill", "XCorner_Angle"), "50");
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

TEST_F(PrefhostTest, WithoutADisplayNobodyIsAskedAndNothingIsSaved) {
  const HostRun run = Run({});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(Key("IMC", "TolByUnits"), "<missing>");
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
      {{"calc", "TAN(90)"}, 0, "value=0 code=7\n"},
      {{"calc", "Z"}, 0, "value=0 code=-1\n"},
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

}  // namespace
