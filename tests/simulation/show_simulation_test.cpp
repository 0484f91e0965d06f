// The export as a host calls it: libSimulator.so loaded into a process of its
// own, with no OpenGL context current and, but for the nested calls, no Qt
// application of the host's.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "geometry/objects/stream_writer.h"
#include "geometry/objects/toolpath_builder.h"
#include "simulator.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

const std::string kBinDir = TORVIX_BIN_DIR;

constexpr int kChildDone = 0;
constexpr int kChildNoLibrary = 10;
constexpr int kChildStreamError = 11;
constexpr int kChildOtherError = 12;

// Settings whose mail directory is the folder "mail" beside them.
void WriteSettings(const TempDir& windir) {
  std::filesystem::create_directories(windir / "mail");
  windir.Write("torvix5.ini", "[Directories]\nMail=" + (windir / "mail") + "\n");
}

// Runs the body in a child process that has loaded libSimulator.so, with
// WINDIR set and no display, handing it the named export; returns the
// child's exit status. An exception escaping the body ends the child
// abnormally (-1) rather than running the rest of the tests in the child.
template <typename Function, typename Body>
int InChildWithExport(const TempDir& windir, const char* exportName, Body body) {
  const int status = test_support::RunInChild([&]() noexcept {
    ::setenv("WINDIR", windir.Path().c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    void* library = ::dlopen((kBinDir + "/libSimulator.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return kChildNoLibrary;
    auto function = reinterpret_cast<Function>(::dlsym(library, exportName));
    if (function == nullptr) return kChildNoLibrary;
    return body(function);
  });
  // A child ended by a signal counts as an abnormal end.
  return status > 128 ? -1 : status;
}

// Calls ShowSimulation in a child process and returns how the call ended.
int ShowSimulationInChild(const TempDir& windir, int32_t count) {
  return InChildWithExport<ShowSimulationFunction>(
      windir, "ShowSimulation", [count](ShowSimulationFunction show) {
        try {
          show(count, count, 0, 0, -10, 20, 20, 0);
        } catch (const std::exception& error) {
          return std::string(error.what()) == "Stream read error" ? kChildStreamError
                                                                  : kChildOtherError;
        }
        return kChildDone;
      });
}

std::string PostLine(const TempDir& windir) {
  objects::TToolpathBuilder builder;
  builder.BeginGroup("G", 1, objects::MakeTool(1, 20, 0, 0, 4, 2, "Flat 4"));
  builder.BeginChain().Line({5, 5, -1}, {15, 5, -1}).EndChain();
  const std::string mailFile = windir / "mail/mail.sim";
  EXPECT_TRUE(objects::WriteToolpath(mailFile, *builder.Build()));
  return mailFile;
}

TEST(ShowSimulationTest, RunsWithoutAContextAndDeletesTheMailFile) {
  TempDir windir;
  WriteSettings(windir);
  const std::string mailFile = PostLine(windir);
  EXPECT_EQ(ShowSimulationInChild(windir, 40), kChildDone);
  EXPECT_FALSE(std::filesystem::exists(mailFile));
}

TEST(ShowSimulationTest, RefusedGridLeavesTheHostRunningAndDeletesTheMailFile) {
  for (int32_t count : {0, -3}) {
    TempDir windir;
    WriteSettings(windir);
    const std::string mailFile = PostLine(windir);
    EXPECT_EQ(ShowSimulationInChild(windir, count), kChildDone) << count;
    EXPECT_FALSE(std::filesystem::exists(mailFile)) << count;
  }
}

TEST(ShowSimulationTest, MissingMailFileIsNoError) {
  TempDir windir;
  WriteSettings(windir);
  EXPECT_EQ(ShowSimulationInChild(windir, 40), kChildDone);
}

TEST(ShowSimulationTest, ReadErrorReachesTheHostAndKeepsTheMailFile) {
  TempDir windir;
  WriteSettings(windir);
  const std::string mailFile = PostLine(windir);
  std::filesystem::resize_file(mailFile, std::filesystem::file_size(mailFile) / 2);
  EXPECT_EQ(ShowSimulationInChild(windir, 40), kChildStreamError);
  EXPECT_TRUE(std::filesystem::exists(mailFile));
}

// A feed, then three rapids: a plunge 2 mm into fresh stock, the retract
// straight up out of it, and a move above the stock's top.
void PostRapids(const TempDir& windir) {
  objects::TToolpathBuilder builder;
  builder.BeginGroup("G", 1, objects::MakeTool(1, 20, 0, 0, 4, 2, "Flat 4"));
  builder.BeginChain().Line({2, 2, -1}, {8, 2, -1}).EndChain();
  builder.BeginChain()
      .Line({14, 14, 5}, {14, 14, -2})
      .Line({14, 14, -2}, {14, 14, 5})
      .Line({14, 14, 5}, {4, 14, 5})
      .EndChain();
  ASSERT_TRUE(objects::WriteToolpath(windir / "mail/mail.sim", *builder.Build()));
}

// ShowSimulationWithRapids in a child: 0 when it reported exactly the
// plunge (motion 1, 2 mm), 20 + the count of cuts otherwise.
int RapidsInChild(const TempDir& windir, const uint8_t* rapids, int64_t count) {
  return InChildWithExport<ShowSimulationWithRapidsFunction>(
      windir, "ShowSimulationWithRapids", [&](ShowSimulationWithRapidsFunction show) {
        std::vector<std::pair<int64_t, double>> cuts;
        show(40, 40, 0, 0, -10, 20, 20, 0, rapids, count,
             [](void* context, int64_t motion, double depth) {
               static_cast<std::vector<std::pair<int64_t, double>>*>(context)->push_back(
                   {motion, depth});
             },
             &cuts);
        const bool plunge = cuts.size() == 1 && cuts[0].first == 1 && cuts[0].second == 2.0;
        return plunge ? kChildDone : 20 + int(cuts.size());
      });
}

// The export that takes the rapids checks them on its own walk: the plunge
// is reported, the retract straight up and the move above the top are not;
// without the rapids (or with the feed alone) nothing is.
TEST(ShowSimulationWithRapidsTest, ReportsTheRapidsThatCutOnTheCutsOwnWalk) {
  TempDir windir;
  WriteSettings(windir);
  const uint8_t rapids[] = {0, 1, 1, 1};
  PostRapids(windir);
  EXPECT_EQ(RapidsInChild(windir, rapids, 4), kChildDone);
  EXPECT_FALSE(std::filesystem::exists(windir / "mail/mail.sim"));
  PostRapids(windir);
  EXPECT_EQ(RapidsInChild(windir, nullptr, 0), 20);
  PostRapids(windir);
  EXPECT_EQ(RapidsInChild(windir, rapids, 1), 20);
}

}  // namespace

namespace {

// Calls ShowSimulationStatus in a child process and returns its result; an
// exception escaping from it would end the child abnormally (-1).
int StatusInChild(const TempDir& windir, int32_t countX, int32_t countY, double minX, double maxX) {
  return InChildWithExport<ShowSimulationStatusFunction>(
      windir, "ShowSimulationStatus", [&](ShowSimulationStatusFunction status) {
        return status(countX, countY, minX, 0, -10, maxX, 20, 0);
      });
}

enum class Mail { Line, Truncated, Empty, None };

TEST(ShowSimulationStatusTest, EveryWayOutIsAStatusAndNoException) {
  const struct {
    const char* name;
    Mail mail;
    int32_t countX, countY;
    double minX, maxX;
    int expected;
    bool mailKept;
  } cases[] = {
      {"drawn", Mail::Line, 40, 40, 0, 20, kShowSimulationDrawn, false},
      {"no mail file", Mail::None, 40, 40, 0, 20, kShowSimulationNothingToCut, false},
      {"no group", Mail::Empty, 40, 40, 0, 20, kShowSimulationNothingToCut, false},
      {"read error", Mail::Truncated, 40, 40, 0, 20, kShowSimulationReadError, true},
      {"count 0", Mail::Line, 0, 0, 0, 20, kShowSimulationNoGrid, false},
      {"negative count", Mail::Line, -5, -7, 0, 20, kShowSimulationNoGrid, false},
      {"corners reversed", Mail::Line, 40, 40, 20, 0, kShowSimulationNoGrid, false},
      {"no extent", Mail::Line, 40, 40, 5, 5, kShowSimulationNoGrid, false},
      // 2 * 20 / 2^30 per cell: far more samples than a stock may hold.
      {"too many samples", Mail::Line, 1 << 30, 1 << 30, 0, 20, kShowSimulationNoGrid, false},
  };
  for (const auto& c : cases) {
    TempDir windir;
    WriteSettings(windir);
    const std::string mailFile = windir / "mail/mail.sim";
    if (c.mail == Mail::Line || c.mail == Mail::Truncated) PostLine(windir);
    if (c.mail == Mail::Truncated)
      std::filesystem::resize_file(mailFile, std::filesystem::file_size(mailFile) / 2);
    if (c.mail == Mail::Empty) {
      objects::TToolpathBuilder builder;
      ASSERT_TRUE(objects::WriteToolpath(mailFile, *builder.Build()));
    }
    EXPECT_EQ(StatusInChild(windir, c.countX, c.countY, c.minX, c.maxX), c.expected) << c.name;
    EXPECT_EQ(std::filesystem::exists(mailFile), c.mailKept) << c.name;
  }
}

}  // namespace

namespace {

// Bytes that are no toolpath: whatever the loader makes of them, the call
// reports a read error and keeps the file for the host to look at.
TEST(ShowSimulationStatusTest, RandomBytesAreAReadErrorAndTheFileIsKept) {
  TempDir windir;
  WriteSettings(windir);
  const std::string mailFile = windir / "mail/mail.sim";
  constexpr int kTries = 200;
  const int wrong = InChildWithExport<ShowSimulationStatusFunction>(
      windir, "ShowSimulationStatus", [&](ShowSimulationStatusFunction status) {
        std::mt19937 random(23);
        int failures = 0;
        for (int i = 0; i < kTries; ++i) {
          std::string bytes(16 + random() % 4000, '\0');
          for (char& byte : bytes) byte = static_cast<char>(random());
          windir.Write("mail/mail.sim", bytes);
          const int32_t result = status(40, 40, 0, 0, -10, 20, 20, 0);
          if (result != kShowSimulationReadError || !std::filesystem::exists(mailFile)) ++failures;
        }
        return failures;
      });
  EXPECT_EQ(wrong, 0) << "of " << kTries << " files of random bytes";
}

// Two threads call at once: the calls run one after the other, the first
// cuts the posted toolpath and the second finds none. Both exports alike.
TEST(ShowSimulationStatusTest, ConcurrentCallsRunOneAfterTheOther) {
  TempDir windir;
  WriteSettings(windir);
  PostLine(windir);
  const int statuses = InChildWithExport<ShowSimulationStatusFunction>(
      windir, "ShowSimulationStatus", [](ShowSimulationStatusFunction status) {
        int32_t first = -1, second = -1;
        std::thread a([&] { first = status(40, 40, 0, 0, -10, 20, 20, 0); });
        std::thread b([&] { second = status(40, 40, 0, 0, -10, 20, 20, 0); });
        a.join();
        b.join();
        return std::min(first, second) * 10 + std::max(first, second);
      });
  EXPECT_EQ(statuses, kShowSimulationDrawn * 10 + kShowSimulationNothingToCut);

  PostLine(windir);
  const int ended = InChildWithExport<ShowSimulationFunction>(
      windir, "ShowSimulation", [](ShowSimulationFunction show) {
        std::thread a([&] { show(40, 40, 0, 0, -10, 20, 20, 0); });
        std::thread b([&] { show(40, 40, 0, 0, -10, 20, 20, 0); });
        a.join();
        b.join();
        return kChildDone;
      });
  EXPECT_EQ(ended, kChildDone);
  EXPECT_FALSE(std::filesystem::exists(windir / "mail/mail.sim"));
}

}  // namespace

namespace {

// A host's event handler that calls an export again from within the running
// call: it sees every event of the application, and at the first window shown
// while the call runs (the progress window) makes the nested call once.
class NestedCaller : public QObject {
 public:
  explicit NestedCaller(std::function<int()> call) : call_(std::move(call)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!called_ && event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
      called_ = true;
      result_ = call_();
    }
    return false;
  }
  bool Called() const { return called_; }
  int Result() const { return result_; }

 private:
  std::function<int()> call_;
  bool called_ = false;
  int result_ = -1;
};

constexpr int kNestedNotCalled = 90;
constexpr int kNestedMailGone = 91;

// Runs the outer call in a child that has a Qt application of its own, as a
// host with widgets has, with the nested caller watching its events. The
// child's status: the nested call's result when the outer call drew the
// posted toolpath and the nested call left mail.sim in place, else one of
// the codes above or the outer status + 100. A nested call that waited for
// the outer one would never return: the alarm ends the child (-1).
template <typename Function>
int NestedCallInChild(const TempDir& windir, const char* exportName,
                      const std::function<int(Function)>& nested,
                      const std::function<int(Function)>& outer) {
  return InChildWithExport<Function>(windir, exportName, [&](Function function) {
    ::alarm(30);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "host";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const std::string mailFile = windir / "mail/mail.sim";
    bool mailKept = false;
    NestedCaller caller([&] {
      const int result = nested(function);
      mailKept = std::filesystem::exists(mailFile);
      return result;
    });
    application.installEventFilter(&caller);
    const int outerStatus = outer(function);
    if (!caller.Called()) return kNestedNotCalled;
    if (!mailKept) return kNestedMailGone;
    if (outerStatus != kShowSimulationDrawn || std::filesystem::exists(mailFile))
      return 100 + outerStatus;
    return caller.Result();
  });
}

// A call made again from within a running call on the same thread (a host's
// handler of an event the progress window lets through) cannot wait for the
// call it interrupts: it returns at once, doing nothing, and the outer call
// goes on to cut and draw the posted toolpath.
TEST(ShowSimulationStatusTest, ANestedCallOnTheSameThreadIsBusyAndTheOuterCallRuns) {
  TempDir windir;
  WriteSettings(windir);
  PostLine(windir);
  const auto status = [](ShowSimulationStatusFunction call) {
    return call(40, 40, 0, 0, -10, 20, 20, 0);
  };
  EXPECT_EQ(NestedCallInChild<ShowSimulationStatusFunction>(windir, "ShowSimulationStatus", status,
                                                            status),
            kShowSimulationBusy);

  PostLine(windir);
  const auto show = [](ShowSimulationFunction call) {
    call(40, 40, 0, 0, -10, 20, 20, 0);
    return kShowSimulationDrawn;
  };
  EXPECT_EQ(NestedCallInChild<ShowSimulationFunction>(windir, "ShowSimulation", show, show),
            kShowSimulationDrawn);
}

}  // namespace
