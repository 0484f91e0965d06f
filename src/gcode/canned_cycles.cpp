// The drilling and boring cycles G73, G81, G82, G83, G85 and G89 of
// TInterpreter, in whichever plane is selected: preliminary motion, L
// repeats, and the retract to the old height (G98) or to R (G99).
#include <cmath>

#include "gcode/interpreter.h"
#include "gcode/number_text.h"

namespace gcode {

namespace {

// How far a peck backs off above the last depth (0.010 inch).
constexpr double kPeckClearance = 0.254;
constexpr double kMaxRepeats = 100'000;
// Pecks are counted, not stepped, so that a peck too small to change a
// large depth still ends.
constexpr double kMaxPecks = 100'000;

// Indexes of axes, with 0, 1 and 2 for x, y and z: two across the hole and Normal along it.
struct TCycleAxes {
  int First, Second, Normal;
};

// Plane 180 drills along y and plane 190 along x; other values fall through to the xy plane and
// drill along z.
TCycleAxes CycleAxesOf(int plane) {
  if (plane == 180) return {2, 0, 1};
  if (plane == 190) return {1, 2, 0};
  return {0, 1, 2};
}

}  // namespace

// The other two axes keep their place at the current tip. The work offset is added here, so
// callers pass program coordinates.
void TInterpreter::MoveAxis(int axis, double programValue, bool rapid) {
  TPoint3D to = Tip();
  const double tip = programValue + WorkOffset(axis);
  (axis == 0 ? to.x : axis == 1 ? to.y : to.z) = tip;
  EmitLine(to, rapid);
}

void TInterpreter::RunCannedCycle(const TBlock& block, TGCode code) {
  if (!HasAxisWords(block)) return;
  const std::string name = GCodeName(code);
  if (inverseTime_) Fail(name + " cannot run in inverse time (G93)");
  RequireFeed(code);
  const TCycleAxes axes = CycleAxesOf(int(plane_));
  const char letters[3] = {'x', 'y', 'z'};
  const char normalLetter = letters[axes.Normal];
  const std::string normalName(1, char(normalLetter - 32));

  // R, the depth, Q and P outlive their block, so a later block may leave them out. R, the depth
  // and Q are stored as written and go through Length at each use.
  if (const auto& r = block.Word('r')) {
    cycleR_ = *r;
    haveCycleR_ = true;
  }
  if (!haveCycleR_) Fail(name + " needs a retract height R");
  if (const auto& depth = block.Word(normalLetter)) {
    cycleDepth_ = *depth;
    haveCycleDepth_ = true;
  }
  if (!haveCycleDepth_) Fail(name + " needs a depth " + normalName);
  if (const auto& q = block.Word('q')) cycleQ_ = *q;
  if (const auto& p = block.Word('p')) {
    if (*p < 0) Fail(name + " dwell P must not be negative");
    cycleP_ = *p;
  }
  // Codes are ten times the G number, so 730 is G73.
  const bool pecks = code == 730 || code == 830;
  if (pecks && (!block.Has('q') && cycleQ_ <= 0)) Fail(name + " needs a peck depth Q");
  if (pecks && cycleQ_ <= 0) Fail(name + " peck depth Q must be above zero");
  double repeats = 1;
  if (const auto& l = block.Word('l')) {
    if (*l < 1 || std::fabs(*l - std::round(*l)) > 1e-6) Fail(name + " repeats L must be a whole number from 1");
    if (*l > kMaxRepeats) Fail(name + " repeats L" + FormatNumber(*l) + " is out of range");
    repeats = std::round(*l);
  }

  const int n = axes.Normal;
  // Read before the first motion, because G98 has to come back to the height the cycle started
  // from.
  const double oldHeight = ProgramPosition(n);
  // In incremental mode R counts from the old height and the depth from R: at height 10, lengths
  // of -8 and -5 give r = 2 and bottom = -3.
  const double r = incremental_ ? oldHeight + Length(cycleR_) : Length(cycleR_);
  const double bottom = incremental_ ? r + Length(cycleDepth_) : Length(cycleDepth_);
  if (r < bottom) Fail(name + " retract height R is below the depth " + normalName);
  // The old height may lie below R, so the higher of the two is taken and the traverse to the next
  // hole stays at R or above.
  const double clear = retractToOldZ_ ? std::max(oldHeight, r) : r;
  const double q = Length(cycleQ_);
  if (pecks && (r - bottom) / q > kMaxPecks) Fail(name + " peck depth Q is too small for the depth of the hole");

  if (ProgramPosition(n) < r) MoveAxis(n, r, true);
  for (double pass = 0; pass < repeats; ++pass) {
    // The hole position: absolute, or one increment further each repeat.
    TPoint3D hole = Tip();
    // The tip is read anew in each pass, so from x = 0 an incremental X10 with L3 drills at 10, 20
    // and 30, while an absolute X10 drills three times at 10.
    for (const int axis : {axes.First, axes.Second}) {
      const auto& word = block.Word(letters[axis]);
      double& coordinate = axis == 0 ? hole.x : axis == 1 ? hole.y : hole.z;
      if (incremental_) {
        if (word) coordinate += Length(*word);
      } else if (word) {
        coordinate = Length(*word) + WorkOffset(axis);
      }
    }
    EmitLine(hole, true);
    MoveAxis(n, r, true);
    switch (code) {
      case 730:
        // With r = 2, bottom = -3 and q = 2 the pecks end at 0 and -2; the next would reach -4, so
        // the loop stops and the feed after it cuts to -3.
        for (double peck = 1; peck <= kMaxPecks && r - peck * q > bottom; ++peck) {
          MoveAxis(n, r - peck * q, false);
          MoveAxis(n, r - peck * q + kPeckClearance, true);
        }
        MoveAxis(n, bottom, false);
        MoveAxis(n, clear, true);
        break;
      case 830:
        for (double peck = 1; peck <= kMaxPecks && r - peck * q > bottom; ++peck) {
          MoveAxis(n, r - peck * q, false);
          MoveAxis(n, r, true);
          // The rapid back into the hole stops short of the depth already cut, so the next peck
          // meets material at feed.
          MoveAxis(n, r - peck * q + kPeckClearance, true);
        }
        MoveAxis(n, bottom, false);
        MoveAxis(n, clear, true);
        break;
      case 810:
      case 820:
        MoveAxis(n, bottom, false);
        // A dwell adds time to the totals and makes no motion.
        if (code == 820) totals_.DwellSeconds += cycleP_;
        MoveAxis(n, clear, true);
        break;
      case 850:
        MoveAxis(n, bottom, false);
        MoveAxis(n, r, false);
        MoveAxis(n, clear, true);
        break;
      default:  // G89
        MoveAxis(n, bottom, false);
        totals_.DwellSeconds += cycleP_;
        MoveAxis(n, clear, false);
        break;
    }
  }
}

}  // namespace gcode
