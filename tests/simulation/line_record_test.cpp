// The per-sample line record: worked out by hand on plunges, the same on
// one thread and on many, and leaving the heights as a run without it.
#include "simulation/line_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shared/numerics.h"
#include "simulation/cut_session.h"

namespace simulation {
namespace {

struct TPlunge {
  float x, y, z;
};

// Plunges a flat D2 tool, one motion each, on a 20 x 20 stock of cell 0.5.
// parallelWork 0 sends every batch with any work over the threads.
std::unique_ptr<TStock> Cut(const std::vector<TPlunge>& plunges, int32_t threads,
                            TLineRecord* record, double parallelWork = TCutSession::kParallelWork) {
  shared::SetEpsilon(1e-6);
  static const TToolGeometry flat(1, 20, 0, 0, 2, 2, "", "");
  auto stock = TStock::Create({0, 0, -10}, {20, 20, 0}, 0.5, 40, 40);
  TCutSession session(*stock, threads, {}, parallelWork);
  session.RecordLines(record);
  session.SetTool(flat);
  for (size_t m = 0; m < plunges.size(); ++m) {
    session.SetMotion(uint32_t(m));
    session.Stamp(plunges[m].x, plunges[m].y, plunges[m].z);
  }
  session.Finish();
  return stock;
}

uint32_t At(const TLineRecord& record, int32_t column, int32_t row) {
  return record.Motions()[size_t(row) * 41 + size_t(column)];
}

TEST(LineRecord, EarliestMotionThatReachedTheFinalHeight) {
  // 0 goes to -1 at (5, 5); 1 to -2 there; 2 to -2 again (changes nothing);
  // 3 to -1 at (10, 10); 4 at the top at (15, 15), cutting nothing.
  const std::vector<TPlunge> plunges = {
      {5, 5, -1}, {5, 5, -2}, {5, 5, -2}, {10, 10, -1}, {15, 15, 0}};
  for (const int32_t threads : {1, 8}) {
    TLineRecord record;
    const auto stock = Cut(plunges, threads, &record, 0);
    ASSERT_EQ(record.Motions().size(), 41u * 41u);
    EXPECT_EQ(At(record, 10, 10), 1u) << threads;  // (5, 5)
    EXPECT_EQ(At(record, 20, 20), 3u) << threads;  // (10, 10)
    EXPECT_EQ(At(record, 30, 30), 4u) << threads;  // reached at the top: its motion
    EXPECT_EQ(At(record, 0, 0), TLineRecord::kUncut) << threads;
    EXPECT_EQ(At(record, 10, 20), TLineRecord::kUncut) << threads;  // (5, 10), beyond the radius
    EXPECT_EQ(stock->HeightAt(10, 10), -2.0f);
  }
}

TEST(LineRecord, SameOnEveryThreadCountAndHeightsUnchanged) {
  // Overlapping plunges at many depths, several reaching the same height.
  std::vector<TPlunge> plunges;
  for (int i = 0; i < 400; ++i) {
    plunges.push_back(
        {float(2 + (i * 7) % 160 * 0.1), float(2 + (i * 13) % 160 * 0.1), -float(i % 5) * 0.5f});
  }
  const auto plain = Cut(plunges, 1, nullptr);
  TLineRecord one;
  const auto recorded = Cut(plunges, 1, &one);
  ASSERT_EQ(std::memcmp(plain->GetHeights().data(), recorded->GetHeights().data(),
                        plain->GetHeights().size_bytes()),
            0);
  for (const int32_t threads : {2, 7, 16}) {
    TLineRecord many;
    const auto parallel = Cut(plunges, threads, &many, 0);
    EXPECT_EQ(std::memcmp(plain->GetHeights().data(), parallel->GetHeights().data(),
                          plain->GetHeights().size_bytes()),
              0)
        << threads;
    EXPECT_TRUE(std::equal(one.Motions().begin(), one.Motions().end(), many.Motions().begin()))
        << threads;
  }
  // Every cut sample's motion reached exactly its height: a stamp of that
  // motion alone lowers it to the same value.
  for (size_t i = 0; i < one.Motions().size(); i += 37) {
    const uint32_t m = one.Motions()[i];
    if (m == TLineRecord::kUncut) continue;
    const auto alone = Cut({plunges[m]}, 1, nullptr);
    EXPECT_EQ(alone->GetHeights()[i], recorded->GetHeights()[i]) << i;
  }
}

TEST(LineRecord, KeysKeepTheOrderOfHeights) {
  const float values[] = {-1e30f, -2.5f, -1.0f, -0.0f, 0.0f, 1e-30f, 3.0f, 1e30f};
  for (size_t i = 0; i + 1 < std::size(values); ++i) {
    EXPECT_LT(OrderedBits(values[i]), OrderedBits(values[i + 1])) << values[i];
    const float back = FromOrderedBits(OrderedBits(values[i]));
    EXPECT_EQ(std::memcmp(&back, &values[i], 4), 0) << values[i];
  }
}

}  // namespace
}  // namespace simulation
