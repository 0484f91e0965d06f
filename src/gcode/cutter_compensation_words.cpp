// The words of G41, G42, G41.1 and G42.1, and what a block may not do while
// cutter compensation is on (as LinuxCNC refuses it).
#include <algorithm>
#include <cmath>

#include "gcode/cutter_compensation.h"
#include "gcode/gcode_error.h"
#include "gcode/tool_shapes.h"
#include "gcode/whole_number.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

constexpr double kMaxToolNumber = 1e6;
constexpr double kWholeSlack = 1e-6;
constexpr int32_t kToolTableL = 1, kOffsetL = 2, kOffsetHereL = 20;

const std::string kWhileOn = " while cutter compensation is on (G40 turns it off)";

// The motion modes that cannot run compensated: canned cycles, spindle-synchronised moves, probes.
std::string RefusedMotion(TGCode code) {
  if (IsCannedCycle(code)) return GCodeName(code) + ": canned cycles cannot run" + kWhileOn;
  if (code == kG33 || code == kG33_1 || IsProbe(code))
    return GCodeName(code) + " cannot run" + kWhileOn;
  return "";
}

bool Contains(const std::vector<TGCode>& codes, TGCode code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

TCompensationRequest ReadCompensation(TGCode code, const TBlock& block, const TModalState& state,
                                      const TToolDiameter& diameterOf, int32_t line) {
  const std::string name = GCodeName(code);
  auto fail = [&](const std::string& message) { throw EGcodeError{line, message}; };
  if (state.Plane != TPlane::XY)
    fail(name + " compensates in the XY plane (G17) only; compensation in " +
         GCodeName(PlaneCode(state.Plane)) + " is not supported");
  TCompensationRequest request;
  request.Side =
      code == kG41 || code == kG41_1 ? TCompensationSide::Left : TCompensationSide::Right;
  request.Tool = state.Tool;
  const std::optional<double>& d = block.Word('d');
  if (code == kG41_1 || code == kG42_1) {
    if (!d) fail(name + " needs the tool's diameter D");
    if (block.Has('l'))
      fail(name + " with L (the orientation of a lathe tool) is refused on a mill");
    request.Radius = *d * state.UnitFactor / 2;
    return request;
  }
  if (d) {
    const double rounded = std::round(*d);
    if (rounded < 0 || rounded > kMaxToolNumber || std::fabs(rounded - *d) > kWholeSlack)
      fail(name + " D" + shared::FormatShortest(*d) +
           " is not a tool number (a whole number from 0)");
    if (rounded != 0) request.Tool = int32_t(rounded);
  }
  const std::optional<double> diameter = diameterOf(request.Tool);
  // The tool in the spindle cuts with the default shape when none is given;
  // another tool named by D must have its own.
  if (!diameter && request.Tool != state.Tool)
    fail(name + " D" + std::to_string(request.Tool) + ": tool " + std::to_string(request.Tool) +
         " has no diameter given (--tool " + std::to_string(request.Tool) +
         ":D=.. or --tools FILE)");
  request.Radius = diameter.value_or(kDefaultDiameter) / 2;
  return request;
}

std::string RefusedWhileCompensating(const TBlock& block, const TModalState& state,
                                     int activeSystem) {
  for (const TMCode m : block.MCodes) {
    if (m == kM6) return "M6 cannot change tools" + kWhileOn;
    if (m == kM48 || m == kM49)
      return "M" + std::to_string(m) + " cannot change the overrides" + kWhileOn;
  }
  // The steps of a block after G40's own run with compensation off.
  const bool turnsOff = Contains(block.GCodes, kG40);
  bool motionCode = false;
  for (const TGCode g : block.GCodes) {
    const std::string name = GCodeName(g);
    if ((g == kG17 || g == kG18 || g == kG19) && g != PlaneCode(state.Plane))
      return name + " cannot change the plane" + kWhileOn;
    if (turnsOff) continue;
    if (g == kG53) return "G53 cannot move in machine coordinates" + kWhileOn;
    if (g == kG28 || g == kG28_1 || g == kG30 || g == kG30_1)
      return name + " cannot be used" + kWhileOn;
    if (g == kG52 || g == kG92) return name + " cannot change the offsets" + kWhileOn;
    if (g == kG43 || g == kG43_1 || g == kG43_2 || g == kG49)
      return name + " cannot change the tool length offset" + kWhileOn;
    if ((g >= kG54 && g <= kG59) || g == kG59_1 || g == kG59_2 || g == kG59_3)
      return name + " cannot change the coordinate system" + kWhileOn;
    if (g == kG61 || g == kG61_1 || g == kG64)
      return name + " cannot change the path control mode" + kWhileOn;
    if (std::string refused = RefusedMotion(g); !refused.empty()) return refused;
    if (const TCodeInfo* info = FindGCode(g); info && info->Group == TModalGroup::Motion)
      motionCode = true;
  }
  if (turnsOff) return "";
  if (Contains(block.GCodes, kG10)) {
    const std::optional<double>& l = block.Word('l');
    const std::optional<double>& p = block.Word('p');
    const int64_t kind = l ? RoundedWithin(*l, 0, 100).value_or(-1) : kToolTableL;
    const int64_t system = p ? RoundedWithin(*p, 0, 9).value_or(-1) : -1;
    if ((kind == kOffsetL || kind == kOffsetHereL) && (system == 0 || system == activeSystem))
      return "G10 L" + std::to_string(kind) + " cannot change the coordinate system in use" +
             kWhileOn;
  }
  // A motion mode left on runs again at every block with axis words.
  const bool axisWords = block.Has('x') || block.Has('y') || block.Has('z');
  const bool axisWordsTaken = std::any_of(block.GCodes.begin(), block.GCodes.end(), [](TGCode g) {
    const TCodeInfo* info = FindGCode(g);
    return info && TakesAxisWords(*info);
  });
  if (!motionCode && axisWords && !axisWordsTaken) return RefusedMotion(state.MotionMode);
  return "";
}

}  // namespace gcode
