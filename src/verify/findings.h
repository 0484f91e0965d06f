// What a verification finds: gouges and excess against the part, collisions
// of the tool, its shank, its holder and rapids with the stock and the
// fixtures, feed moves through air, and the material each tool removed.
// Lines are the caller's: a program line, or an entity number of a stream.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace verify {

struct TGougeFinding {
  int32_t Line = 0;
  double Depth = 0;     // mm below the part, positive
  double X = 0, Y = 0;  // the deepest sample
  double Area = 0;      // mm2 of the line's gouged samples
};

struct TExcessFinding {
  double Max = 0;  // mm above the part at the highest sample
  double X = 0, Y = 0;
  double Volume = 0;  // mm3 above the part, summed over the excess samples
  double Area = 0;    // mm2
};

enum class TCollisionKind { Shank, Holder, Fixture, Rapid };
std::string_view CollisionKindName(TCollisionKind kind);

struct TCollisionFinding {
  int32_t Line = 0;
  TCollisionKind Kind = TCollisionKind::Rapid;
  double Depth = 0;     // mm, positive
  double X = 0, Y = 0;  // where it went deepest
};

struct TAirCutting {
  int64_t Moves = 0;
  double Length = 0;   // mm
  double Minutes = 0;  // at the moves' feeds
  double Share = 0;    // of the feed time, 0..1
};

struct TToolRemoval {
  int32_t Tool = 0;
  double Removed = 0;  // mm3
  double MaxRate = 0;  // mm3/min
  int32_t MaxRateLine = 0;
};

struct TVerifyFindings {
  double Cell = 0;
  double Tolerance = 0;
  bool HasPart = false;
  std::vector<TGougeFinding> Gouges;  // deepest first, one per line
  TExcessFinding Excess;
  std::vector<TCollisionFinding> Collisions;  // deepest first
  TAirCutting Air;
  std::vector<TToolRemoval> Tools;  // in the order the tools first cut
};

}  // namespace verify
