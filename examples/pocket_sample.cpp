// A rectangular pocket 6 deep with a round and a rectangular island, cleared
// in two step-downs by zig-zag passes of an 8 mm flat end mill that lift over
// the islands, then finished along the wall and around both islands by a
// 6 mm flat end mill.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "sample_catalogue.h"
#include "sample_shapes.h"

namespace examples {

namespace {

using shared::TPoint3F;

// Pocket wall and islands, in mm; the stock top is z = 0.
constexpr float kWallX0 = 8, kWallY0 = 8, kWallX1 = 92, kWallY1 = 62;
constexpr float kRoundX = 32, kRoundY = 35, kRoundRadius = 9;
constexpr float kBlockX0 = 56, kBlockY0 = 24, kBlockX1 = 74, kBlockY1 = 46, kBlockCorner = 3;
constexpr float kStepDowns[] = {-3, -6};

constexpr float kClearRadius = 4;   // 8 mm clearing mill
constexpr float kFinishRadius = 3;  // 6 mm finishing mill
constexpr int kClearRows = 11;

using Interval = std::pair<double, double>;

// Removes the open interval (lo, hi) from every interval of the row.
void Cut(std::vector<Interval>& row, double lo, double hi) {
  std::vector<Interval> kept;
  for (const Interval& piece : row) {
    if (hi <= piece.first || lo >= piece.second) {
      kept.push_back(piece);
      continue;
    }
    if (lo > piece.first) kept.push_back({piece.first, lo});
    if (hi < piece.second) kept.push_back({hi, piece.second});
  }
  row = std::move(kept);
}

// Where the centre of the clearing mill may run along the row at y: inside
// the wall and clear of both islands by the mill's radius.
std::vector<Interval> ClearRow(double y) {
  const double r = kClearRadius;
  std::vector<Interval> row{{kWallX0 + r, kWallX1 - r}};
  const double dyRound = y - kRoundY;
  const double reach = kRoundRadius + r;
  if (std::fabs(dyRound) < reach) {
    const double half = std::sqrt(reach * reach - dyRound * dyRound);
    Cut(row, kRoundX - half, kRoundX + half);
  }
  // The rectangular island grown by the radius: its corners become arcs of
  // radius corner + r around the island's corner centres.
  const double corner = kBlockCorner + r;
  const double inner0 = kBlockY0 + kBlockCorner, inner1 = kBlockY1 - kBlockCorner;
  if (y > kBlockY0 - r && y < kBlockY1 + r) {
    double dy = 0;
    if (y < inner0) dy = inner0 - y;
    if (y > inner1) dy = y - inner1;
    const double half = std::sqrt(std::max(corner * corner - dy * dy, 0.0));
    Cut(row, kBlockX0 + kBlockCorner - half, kBlockX1 - kBlockCorner + half);
  }
  std::erase_if(row, [](const Interval& piece) { return piece.second - piece.first < 0.5; });
  return row;
}

// Zig-zag rows at height z. A row runs on from the previous one along the
// wall when both touch it there; otherwise the mill lifts and plunges anew.
void ZigZag(objects::TToolpathBuilder& builder, float z) {
  const double y0 = kWallY0 + kClearRadius, y1 = kWallY1 - kClearRadius;
  bool open = false;
  TPoint3F last{};
  for (int i = 0; i < kClearRows; ++i) {
    const float y = static_cast<float>(y0 + (y1 - y0) * i / (kClearRows - 1));
    std::vector<Interval> row = ClearRow(y);
    const bool forward = i % 2 == 0;
    if (!forward) std::reverse(row.begin(), row.end());
    for (const Interval& piece : row) {
      const float from = static_cast<float>(forward ? piece.first : piece.second);
      const float to = static_cast<float>(forward ? piece.second : piece.first);
      const bool atWall = from == kWallX0 + kClearRadius || from == kWallX1 - kClearRadius;
      const bool alongWall = open && atWall && last.x == from;
      if (!alongWall) {
        if (open) builder.EndChain();
        builder.BeginChain();
        open = true;
      } else {
        builder.Line(last, {from, y, z});
      }
      builder.Line({from, y, z}, {to, y, z});
      last = {to, y, z};
    }
  }
  if (open) builder.EndChain();
}

void FinishContours(objects::TToolpathBuilder& builder, float z) {
  const float r = kFinishRadius;
  builder.BeginChain();
  RoundedRectangle(builder, kWallX0 + r, kWallY0 + r, kWallX1 - r, kWallY1 - r, 0, z);
  builder.EndChain();
  builder.BeginChain();
  FullCircle(builder, kRoundX, kRoundY, kRoundRadius + r, z);
  builder.EndChain();
  builder.BeginChain();
  RoundedRectangle(builder, kBlockX0 - r, kBlockY0 - r, kBlockX1 + r, kBlockY1 + r,
                   kBlockCorner + r, z);
  builder.EndChain();
}

}  // namespace

std::unique_ptr<objects::TCommonGalaxy> BuildPocketSample() {
  objects::TToolpathBuilder builder;
  builder.BeginGroup("Pocket clearing", 3,
                     objects::MakeTool(1, 25, 0, 0, 2 * kClearRadius, 4, "Flat 8"));
  for (float z : kStepDowns) ZigZag(builder, z);
  builder.BeginGroup("Wall and island finish", 5,
                     objects::MakeTool(1, 20, 0, 0, 2 * kFinishRadius, 4, "Flat 6"));
  for (float z : kStepDowns) FinishContours(builder, z);
  return builder.Build();
}

}  // namespace examples
