#include "motion_lines.h"

namespace simhost {

MotionLines::MotionLines(const gcode::TGcodeProgram& program)
    : program_(program), origins_(program.Origins) {}

int32_t MotionLines::Line(uint32_t motion) const {
  if (origins_.empty()) return motion < uint32_t(INT32_MAX) ? int32_t(motion) + 1 : INT32_MAX;
  return motion < origins_.size() ? origins_[motion].Line : 0;
}

std::vector<bool> MotionLines::Rapids() const {
  std::vector<bool> rapids(origins_.size());
  for (size_t i = 0; i < origins_.size(); ++i) rapids[i] = origins_[i].Rapid;
  return rapids;
}

std::vector<int32_t> MotionLines::SampleLines(const simulation::TLineRecord& record) const {
  std::vector<int32_t> lines;
  lines.reserve(record.Motions().size());
  for (const uint32_t motion : record.Motions())
    lines.push_back(motion == simulation::TLineRecord::kUncut ? 0 : Line(motion));
  return lines;
}

std::vector<verify::TMotionFacts> MotionLines::Facts() const {
  std::vector<verify::TMotionFacts> facts;
  facts.reserve(origins_.size());
  for (const gcode::TEntityOrigin& origin : origins_) {
    verify::TMotionFacts fact;
    fact.Line = origin.Line;
    if (origin.Motion < program_.Motions.size()) {
      const gcode::TMotion& motion = program_.Motions[origin.Motion];
      fact.Tool = motion.Tool;
      fact.Minutes = motion.Minutes;
      fact.Bulge = motion.Bulge;
    }
    facts.push_back(fact);
  }
  return facts;
}

}  // namespace simhost
