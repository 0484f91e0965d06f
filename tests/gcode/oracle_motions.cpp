#include "oracle_motions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gcode_test {

namespace {

using gcode::TMotion;
using host_test::Rs274Motion;

double Distance(const shared::TPoint3D& a, const host_test::Rs274Point& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The distance of p from the arc's centre in the arc's own plane.
double RadiusInPlane(double x, double y, double z, const Rs274Motion& arc) {
  const double dx = x - arc.centre.x, dy = y - arc.centre.y, dz = z - arc.centre.z;
  if (arc.plane == 18) return std::hypot(dz, dx);
  if (arc.plane == 19) return std::hypot(dy, dz);
  return std::hypot(dx, dy);
}

}  // namespace

std::string Describe(const gcode::TMotionList& motions) {
  std::string text;
  for (const TMotion m : motions) {
    text += "  line " + std::to_string(m.Line) +
            (m.Kind == TMotion::TKind::Arc ? " arc "
             : m.Rapid                     ? " rapid "
                                           : " feed ") +
            std::to_string(m.To.x) + " " + std::to_string(m.To.y) + " " + std::to_string(m.To.z) +
            "\n";
  }
  return text;
}

void ExpectSameMotions(const gcode::TMotionList& ours, const std::vector<Rs274Motion>& theirs,
                       double tolerance) {
  size_t next = 0;
  host_test::Rs274Point at{};
  for (size_t k = 0; k < theirs.size(); ++k) {
    const Rs274Motion& motion = theirs[k];
    SCOPED_TRACE("rs274 motion " + std::to_string(k) + " (canonical line " +
                 std::to_string(motion.canonLine) + ")");
    if (motion.kind == Rs274Motion::Kind::Dwell) continue;
    const double length = std::hypot(motion.end.x - at.x, motion.end.y - at.y, motion.end.z - at.z);
    at = motion.end;
    if (length <= tolerance / 2 && motion.kind != Rs274Motion::Kind::Arc)
      continue;  // a move we need not make
    const double radius = RadiusInPlane(motion.end.x, motion.end.y, motion.end.z, motion);
    for (;; ++next) {
      ASSERT_LT(next, ours.size()) << "our motions end before rs274's";
      const TMotion mine = ours[next];
      const bool isArc = mine.Kind == TMotion::TKind::Arc;
      // A move of ours that goes nowhere stands for one that rs274 also made
      // or left out; it is passed over like theirs.
      if (!isArc && std::hypot(mine.To.x - mine.From.x, mine.To.y - mine.From.y,
                               mine.To.z - mine.From.z) <= tolerance / 2)
        continue;
      if (motion.kind == Rs274Motion::Kind::Arc) {
        // A flat arc is ours in pieces, turning the same way; a helix is lines.
        if (isArc) {
          EXPECT_EQ(mine.Bulge > 0, motion.turns > 0) << "arc turns the other way";
        }
        EXPECT_NEAR(RadiusInPlane(mine.To.x, mine.To.y, mine.To.z, motion), radius, tolerance)
            << "a piece off rs274's arc";
      } else {
        EXPECT_FALSE(isArc) << "ours is an arc where rs274 has a line";
        EXPECT_EQ(mine.Rapid, motion.kind == Rs274Motion::Kind::Traverse);
      }
      if (Distance(mine.To, motion.end) <= tolerance) break;
      if (motion.kind != Rs274Motion::Kind::Arc) {
        ADD_FAILURE() << "ours ends at " << mine.To.x << " " << mine.To.y << " " << mine.To.z
                      << ", rs274's at " << motion.end.x << " " << motion.end.y << " "
                      << motion.end.z;
        return;
      }
    }
    ++next;
  }
  EXPECT_EQ(next, ours.size()) << "we make motions beyond rs274's";
}

void ExpectSameOutcome(const gcode::TGcodeProgram& ours, const host_test::Rs274Result& theirs,
                       double tolerance) {
  if (theirs.status != 0) {
    ASSERT_TRUE(ours.Failed) << "rs274 refuses it: " << theirs.error << " (" << theirs.errorBlock
                             << ")";
    ASSERT_GT(theirs.errorLine, 0) << theirs.errorBlock;
    EXPECT_EQ(ours.Diagnostics.back().Line, theirs.errorLine)
        << "rs274: " << theirs.error << "; ours: " << ours.Diagnostics.back().Message;
    return;
  }
  ASSERT_FALSE(ours.Failed) << ours.Diagnostics.back().Message << "\nrs274:\n" << theirs.canon;
  SCOPED_TRACE("ours:\n" + Describe(ours.Motions) + "rs274:\n" + theirs.canon);
  ExpectSameMotions(ours.Motions, theirs.motions, tolerance);
}

}  // namespace gcode_test
