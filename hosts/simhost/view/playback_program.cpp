#include "playback_program.h"

#include <algorithm>
#include <cmath>

namespace simhost {

namespace {

double Distance(const gcode::TPoint3D& a, const gcode::TPoint3D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

std::vector<gcode::TPoint3D> PathOf(const PlaybackMotion& motion) {
  if (!motion.arc || motion.bulge == 0 || !std::isfinite(motion.bulge))
    return {motion.from, motion.to};
  // Bulge b = tan(sweep / 4): the centre lies off the chord's middle by
  // (1 - b^2) / (4 b) of the chord, to the left for a positive bulge.
  const double b = motion.bulge;
  const double dx = motion.to.x - motion.from.x, dy = motion.to.y - motion.from.y;
  const double off = (1 - b * b) / (4 * b);
  const double cx = (motion.from.x + motion.to.x) / 2 - dy * off;
  const double cy = (motion.from.y + motion.to.y) / 2 + dx * off;
  const double sweep = 4 * std::atan(b);
  const double start = std::atan2(motion.from.y - cy, motion.from.x - cx);
  const double radius = std::hypot(motion.from.x - cx, motion.from.y - cy);
  constexpr double kStepRadians = 0.1;
  const int steps = std::clamp(int(std::ceil(std::fabs(sweep) / kStepRadians)), 2, 256);
  std::vector<gcode::TPoint3D> points;
  points.reserve(size_t(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double f = double(i) / steps, a = start + sweep * f;
    points.push_back(i == steps
                         ? motion.to
                         : gcode::TPoint3D{cx + radius * std::cos(a), cy + radius * std::sin(a),
                                           motion.from.z + (motion.to.z - motion.from.z) * f});
  }
  return points;
}

PlaybackProgram::PlaybackProgram(const gcode::TGcodeProgram& program, double rapidRate) {
  // The walk takes the tools in the order of first use, each with its own
  // motions in program order.
  for (const gcode::TResolvedTool& tool : program.Tools) {
    tools_.push_back(
        {tool.Number, tool.Shape.D, tool.Shape.CuttingHeight(), tool.Shape.C, tool.Shape.A});
    for (const gcode::TMotion& motion : program.Motions) {
      if (motion.Tool != tool.Number) continue;
      PlaybackMotion played;
      played.line = motion.Line;
      played.tool = motion.Tool;
      played.rapid = motion.Rapid;
      played.arc = motion.Kind == gcode::TMotion::TKind::Arc;
      played.from = motion.From;
      played.to = motion.To;
      played.bulge = motion.Bulge;
      played.start = motions_.empty() ? 0 : motions_.back().end;
      const double seconds =
          motion.Rapid ? (rapidRate > 0 ? Distance(motion.From, motion.To) / rapidRate * 60 : 0)
                       : motion.Minutes * 60;
      played.end = played.start + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
      motions_.push_back(played);
    }
  }
}

PlaybackTool PlaybackProgram::ToolOf(int32_t number) const {
  for (const PlaybackTool& tool : tools_) {
    if (tool.number == number) return tool;
  }
  return {number, 0, 0, 0, 0};
}

PlaybackTool PlaybackProgram::ToolAtTime(double seconds) const {
  if (motions_.empty()) return {};
  const int64_t next = std::min(LastDoneAt(seconds) + 1, Count() - 1);
  return ToolOf(motions_[size_t(next)].tool);
}

std::vector<bool> PlaybackProgram::Rapids() const {
  std::vector<bool> rapids(motions_.size());
  for (size_t i = 0; i < motions_.size(); ++i) rapids[i] = motions_[i].rapid;
  return rapids;
}

int64_t PlaybackProgram::LastDoneAt(double seconds) const {
  // The first motion that ends later than the moment is not done.
  const auto first = std::upper_bound(motions_.begin(), motions_.end(), seconds,
                                      [](double t, const PlaybackMotion& m) { return t < m.end; });
  return int64_t(first - motions_.begin()) - 1;
}

int64_t PlaybackProgram::LastOfLine(int32_t line) const {
  for (int64_t i = Count() - 1; i >= 0; --i) {
    if (motions_[size_t(i)].line == line) return i;
  }
  return -1;
}

int64_t PlaybackProgram::AtFraction(double fraction) const {
  if (motions_.empty()) return -1;
  if (fraction >= 1) return Count() - 1;
  return LastDoneAt(std::max(0.0, fraction) * Seconds());
}

gcode::TPoint3D PlaybackProgram::ToolAt(double seconds) const {
  if (motions_.empty()) return {};
  const int64_t done = LastDoneAt(seconds);
  if (done + 1 >= Count()) return motions_.back().to;
  const PlaybackMotion& next = motions_[size_t(done + 1)];
  const double span = next.end - next.start;
  const double f = span > 0 ? std::clamp((seconds - next.start) / span, 0.0, 1.0) : 0;
  // Along the chord; an arc's tool is shown on its chord between its ends.
  return {next.from.x + (next.to.x - next.from.x) * f, next.from.y + (next.to.y - next.from.y) * f,
          next.from.z + (next.to.z - next.from.z) * f};
}

}  // namespace simhost
