#include "simulation/cut_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "shared/numerics.h"
#include "simulation/cut_pool.h"

namespace simulation {
namespace {

struct TThreadsCase {
  const char* value;  // null: not set
  int32_t expected;   // 0: the number of cores
};

class CutThreads : public testing::TestWithParam<TThreadsCase> {
 protected:
  // The environment belongs to the whole process, so a value left here would reach tests that run
  // later.
  void TearDown() override { unsetenv("SIMULATOR_THREADS"); }
};

TEST_P(CutThreads, FromTheEnvironmentOrTheCores) {
  const TThreadsCase& c = GetParam();
  if (c.value == nullptr) {
    unsetenv("SIMULATOR_THREADS");
  } else {
    setenv("SIMULATOR_THREADS", c.value, 1);
  }
  const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(CutThreadsFromEnvironment(),
            c.expected == 0 ? std::min(cores, kMaxCutThreads) : c.expected);
}

// The limit itself, 256, is taken, while 257 falls back to the cores instead of being clamped.
// Text around the digits is refused as well, even the leading blank of " 4".
INSTANTIATE_TEST_SUITE_P(Values, CutThreads,
                         testing::Values(TThreadsCase{nullptr, 0}, TThreadsCase{"1", 1},
                                         TThreadsCase{"16", 16}, TThreadsCase{"256", 256},
                                         TThreadsCase{"257", 0}, TThreadsCase{"0", 0},
                                         TThreadsCase{"-3", 0}, TThreadsCase{"", 0},
                                         TThreadsCase{"4x", 0}, TThreadsCase{" 4", 0},
                                         TThreadsCase{"99999999999", 0}));

// Progress reports come on the calling thread, in the walk's order, each
// after the cuts recorded before it, however many threads cut.
TEST(CutSession, ReportsProgressInOrderOnTheCallingThread) {
  shared::SetEpsilon(1e-6);
  const TToolGeometry ball(1, 20, 0, 0.5f, 1, 2, "", "");
  for (int32_t threads : {1, 4, 16}) {
    auto stock = TStock::Create({0, 0, -10}, {40, 40, 0}, 0.5, 80, 80);
    ASSERT_NE(stock, nullptr);
    std::vector<float> reports;
    std::vector<float> heightsSeen;
    const std::thread::id caller = std::this_thread::get_id();
    bool onCaller = true;
    TCutSession session(
        *stock, threads,
        [&](float f) {
          onCaller = onCaller && std::this_thread::get_id() == caller;
          reports.push_back(f);
          heightsSeen.push_back(stock->HeightAt(40, int32_t(std::lround(f * 80))));
        },
        0);
    session.SetTool(ball);
    // Three batches' worth of lines, each at the height its report names.
    const int lines = int(TCutSession::kBatchSize);
    for (int n = 0; n < lines; ++n) {
      const float y = 40.0f * float(n + 1) / float(lines);
      session.Stamp(1, y, -1);
      session.MoveTo(39, y, -1);
      session.ReportProgress(float(n + 1) / float(lines));
    }
    session.Finish();
    ASSERT_EQ(reports.size(), size_t(lines)) << threads;
    EXPECT_TRUE(onCaller);
    for (size_t n = 0; n < reports.size(); ++n) {
      ASSERT_EQ(reports[n], float(n + 1) / float(lines)) << threads << " threads, report " << n;
      // The row at the reported fraction has been cut when it is reported.
      ASSERT_LT(heightsSeen[n], 0) << threads << " threads, report " << n;
    }
  }
}

// A batch spread over the workers is cut while the walk records the next.
// Whatever is in flight lands before Finish returns and before a new tool
// replaces the kernel it cuts with: the heights at every Finish, over
// several batches and two tools, are those of one thread, bit for bit.
TEST(CutSession, BatchesInFlightLandAtFinishAndAtToolChanges) {
  shared::SetEpsilon(1e-6);
  const TToolGeometry ball(1, 20, 0, 1.5f, 3, 2, "", "");
  const TToolGeometry flat(2, 20, 0, 0, 2, 2, "", "");
  const auto cut = [&](int32_t threads) {
    auto stock = TStock::Create({0, 0, -10}, {40, 30, 0}, 0.25, 160, 120);
    TCutSession session(*stock, threads, {}, 0);
    std::vector<std::vector<float>> snapshots;
    const int lines = int(TCutSession::kBatchSize) * 3 / 4;
    for (const TToolGeometry* tool : {&ball, &flat}) {
      session.SetTool(*tool);
      for (int n = 0; n < lines; ++n) {
        const float y = 30.0f * float(n) / float(lines);
        const float z = tool == &ball ? -1 - float(n % 7) * 0.25f : -0.5f - float(n % 3) * 0.5f;
        session.Stamp(float(n % 40), y, z);
        session.MoveTo(float((n * 13) % 40), y + 0.5f, z);
        session.ReportProgress(0);
        if (n % 5000 == 4999) {
          session.Finish();
          snapshots.emplace_back(stock->GetHeights().begin(), stock->GetHeights().end());
        }
      }
    }
    session.Finish();
    snapshots.emplace_back(stock->GetHeights().begin(), stock->GetHeights().end());
    return snapshots;
  };
  const std::vector<std::vector<float>> alone = cut(1);
  ASSERT_EQ(alone.size(), 5u);
  for (int32_t threads : {2, 4, 15}) {
    const std::vector<std::vector<float>> shared = cut(threads);
    ASSERT_EQ(shared.size(), alone.size());
    for (size_t n = 0; n < alone.size(); ++n) {
      ASSERT_EQ(std::memcmp(shared[n].data(), alone[n].data(), alone[n].size() * sizeof(float)),
                0)
          << threads << " threads, snapshot " << n;
    }
  }
}

// Start hands the job over and returns while it runs; Wait waits for it.
TEST(CutPool, StartReturnsWhileTheJobRunsAndWaitWaitsForIt) {
  TCutPool pool(3);
  ASSERT_GE(pool.size(), 1u);
  std::atomic<bool> release{false};
  std::atomic<size_t> finished{0};
  const std::function<void(size_t)> job = [&](size_t) {
    while (!release.load()) std::this_thread::yield();
    finished.fetch_add(1);
  };
  pool.Start(job);
  EXPECT_TRUE(pool.Busy());
  EXPECT_EQ(finished.load(), 0u);
  release.store(true);
  pool.Wait([] {});
  EXPECT_FALSE(pool.Busy());
  EXPECT_EQ(finished.load(), pool.size());
}

TEST(CutPool, RunsTheJobOnEveryWorkerAndPassesOnItsFailure) {
  TCutPool pool(4);
  ASSERT_GE(pool.size(), 1u);
  std::vector<int> ran(pool.size(), 0);
  int waits = 0;
  pool.Run([&](size_t worker) { ran[worker] += 1; }, [&] { ++waits; });
  for (int count : ran) EXPECT_EQ(count, 1);
  EXPECT_GE(waits, 1);
  EXPECT_THROW(pool.Run(
                   [](size_t worker) {
                     if (worker == 0) throw std::runtime_error("cut failed");
                   },
                   [] {}),
               std::runtime_error);
  // The pool stays usable.
  pool.Run([&](size_t worker) { ran[worker] += 1; }, [] {});
  for (int count : ran) EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace simulation
