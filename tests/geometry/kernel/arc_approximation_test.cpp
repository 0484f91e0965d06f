#include "geometry/kernel/arc_approximation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "kernel_test_support.h"

namespace kernel {
namespace {

using testing::KernelTest;
using testing::kPi;
using testing::kPiHalf;
using testing::kTwoPi;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Chord {
  TPoint3F from, to;
};

class RecordingSink : public TLineSink {
 public:
  void AppendLine(const TPoint3F& from, const TPoint3F& to) override {
    chords.push_back({from, to});
  }
  std::vector<Chord> chords;
};

TPoint3F OnArc(double cx, double cy, double r, double angle, double z) {
  return {static_cast<float>(cx + r * std::cos(angle)),
          static_cast<float>(cy + r * std::sin(angle)), static_cast<float>(z)};
}

// The chords form one connected path from `from` to `to`, every chord
// longer than 0.001 in some coordinate and every vertex on the circle.
void ExpectPathOnCircle(const std::vector<Chord>& chords, double cx, double cy, double r,
                        const TPoint3F& from, const TPoint3F& to) {
  ASSERT_FALSE(chords.empty());
  EXPECT_EQ(chords.front().from, from);
  // The end is formed from the end angle shifted by a turn: equal within
  // rounding only.
  EXPECT_TRUE(NearPoint3F(chords.back().to, to, 1e-5));
  for (size_t i = 0; i < chords.size(); ++i) {
    const Chord& c = chords[i];
    if (i > 0) {
      EXPECT_EQ(c.from, chords[i - 1].to);
    }
    EXPECT_FALSE(NearPoint3F(c.from, c.to, 0.001));
    EXPECT_NEAR(std::hypot(c.to.x - cx, c.to.y - cy), r, 1e-5 * (1 + r));
    EXPECT_EQ(c.to.z, from.z);
  }
}

class TessellateArcTest : public KernelTest {};

TEST_F(TessellateArcTest, ChordCountFollowsTheChordTolerance) {
  struct Case {
    const char* what;
    TArcData arc;
    double chordTol;
    size_t chords;
  };
  const Case cases[] = {
      // half step acos(0.999) = 0.04473, step 0.08945: trunc(1.5708/0.08945) + 1
      {"quarter, counter-clockwise", {0, 0, 10, 0, kTwoPi, kPiHalf}, 0.01, 18},
      {"quarter, clockwise", {0, 0, -10, 0, kPiHalf, kTwoPi}, 0.01, 18},
      {"three quarters, clockwise", {3, 4, -10, 0, kPiHalf, kPi}, 0.01, 53},
      {"half, coarse", {0, 0, 10, 0, kPi, kTwoPi}, 1, 4},
      {"tolerance beyond the radius", {0, 0, 10, 0, kPi, kTwoPi}, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSink sink;
    TessellateArc(c.arc, sink, 2.5, 0.5, c.chordTol);
    EXPECT_EQ(sink.chords.size(), c.chords);
    const double r = std::fabs(c.arc.Radius);
    ExpectPathOnCircle(sink.chords, c.arc.CenterX, c.arc.CenterY, r,
                       OnArc(c.arc.CenterX, c.arc.CenterY, r, c.arc.StartAngle, 2.5),
                       OnArc(c.arc.CenterX, c.arc.CenterY, r, c.arc.EndAngle, 2.5));
  }
}

TEST_F(TessellateArcTest, ChordsStayWithinTheToleranceAndRunInTheArcsDirection) {
  const TArcData arcs[] = {{1, 2, 50, 0, 0.5, 2.0}, {1, 2, -50, 0, 0.5, 2.0}};
  for (const TArcData& arc : arcs) {
    RecordingSink sink;
    TessellateArc(arc, sink, 0, 1, 0.05);
    ASSERT_GT(sink.chords.size(), 1u);
    double previous = std::atan2(sink.chords.front().from.y - 2, sink.chords.front().from.x - 1);
    double travelled = 0;
    for (const Chord& c : sink.chords) {
      // Sagitta of the chord: the distance of its midpoint from the arc.
      const double mx = (double(c.from.x) + c.to.x) / 2 - 1;
      const double my = (double(c.from.y) + c.to.y) / 2 - 2;
      EXPECT_LE(50 - std::hypot(mx, my), 0.05 + 1e-4);
      const double angle = std::atan2(c.to.y - 2, c.to.x - 1);
      travelled += std::remainder(angle - previous, kTwoPi);
      previous = angle;
    }
    const double sweep = arc.Radius > 0 ? 1.5 : kTwoPi - 1.5;
    EXPECT_NEAR(std::fabs(travelled), sweep, 1e-5);
    EXPECT_EQ(travelled > 0, arc.Radius > 0);
  }
}

TEST_F(TessellateArcTest, OneChordOrNone) {
  struct Case {
    const char* what;
    TArcData arc;
    double minRadius, chordTol;
    size_t chords;
  };
  const Case cases[] = {
      {"radius below minRadius", {0, 0, 0.4, 0, kPi, kTwoPi}, 0.5, 0.01, 1},
      {"radius below minRadius, ends together", {0, 0, 0.4, 0, 1, 1 + 1e-4}, 0.5, 0.01, 0},
      {"zero sweep", {0, 0, 10, 0, 1, 1}, 0.5, 0.01, 0},
      {"zero sweep, one-chord tolerance", {0, 0, 10, 0, 1, 1}, 0.5, 20, 0},
      {"ends within 0.001", {0, 0, 10, 0, 1, 1 + 5e-5}, 0.5, 0.01, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSink sink;
    TessellateArc(c.arc, sink, 0, c.minRadius, c.chordTol);
    EXPECT_EQ(sink.chords.size(), c.chords);
  }
}

TEST_F(TessellateArcTest, NonPositiveChordToleranceDrawsOneChord) {
  const TArcData arc{0, 0, 10, 0, kTwoPi, kPi};
  for (const double chordTol : {0.0, -0.01, -1e300, kNaN}) {
    SCOPED_TRACE(chordTol);
    RecordingSink sink;
    TessellateArc(arc, sink, 1, 0.5, chordTol);
    ASSERT_EQ(sink.chords.size(), 1u);
    EXPECT_EQ(sink.chords[0].from, OnArc(0, 0, 10, kTwoPi, 1));
    EXPECT_TRUE(NearPoint3F(sink.chords[0].to, OnArc(0, 0, 10, kPi, 1), 1e-5));
  }
}

TEST_F(TessellateArcTest, ChordCountIsCappedForAToleranceFarBelowTheRadius) {
  struct Case {
    const char* what;
    TArcData arc;
    double chordTol;
  };
  const Case cases[] = {
      {"tolerance rounds away against the radius", {0, 0, 1000, 0, kPi, kTwoPi}, 1e-300},
      {"tolerance of a millionth on a huge circle", {0, 0, 1e9, 0, 0.1, 6.2}, 1e-6},
      {"angles many turns apart", {0, 0, 1000, 0, 0, 1e12}, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSink sink;
    TessellateArc(c.arc, sink, 0, 0.5, c.chordTol);
    EXPECT_GT(sink.chords.size(), 1000u);
    EXPECT_LE(sink.chords.size(), static_cast<size_t>(kMaxArcChords));
    EXPECT_TRUE(NearPoint3F(sink.chords.back().to, OnArc(0, 0, c.arc.Radius, c.arc.EndAngle, 0),
                            1e-3 * c.arc.Radius));
  }
}

TEST_F(TessellateArcTest, NotANumberEndsAfterAtMostOneChord) {
  const TArcData arcs[] = {
      {0, 0, kNaN, 0, 1, 2},
      {0, 0, 10, 0, kNaN, 2},
      {0, 0, 10, 0, 1, kNaN},
  };
  for (const TArcData& arc : arcs) {
    RecordingSink sink;
    TessellateArc(arc, sink, 0, 0.5, 0.01);
    EXPECT_LE(sink.chords.size(), 1u);
  }
}

class AddBulgeSegmentTest : public KernelTest {};

TEST_F(AddBulgeSegmentTest, ArcChordsOrOneStraightLine) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, bulge;
    size_t chords;
  };
  const Case cases[] = {
      {"half circle", 0, 0, 20, 0, 1, 36},
      {"half circle clockwise", 0, 0, 20, 0, -1, 36},
      {"straight bulge", 1, 2, 3, 4, 0, 1},
      {"straight, points coincide", 1, 2, 1, 2, 0, 1},
      {"radius too small to be an arc", 0, 0, 0.0001, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSink sink;
    AddBulgeSegment(sink, c.x1, c.y1, c.x2, c.y2, -3, c.bulge, 0.5, 0.01);
    ASSERT_EQ(sink.chords.size(), c.chords);
    EXPECT_TRUE(NearPoint3F(sink.chords.front().from, {float(c.x1), float(c.y1), -3}, 1e-5));
    EXPECT_NEAR(sink.chords.back().to.x, c.x2, 1e-5);
    EXPECT_NEAR(sink.chords.back().to.y, c.y2, 1e-5);
    EXPECT_EQ(sink.chords.back().to.z, -3);
  }
}

TEST_F(AddBulgeSegmentTest, BulgeSignChoosesTheSideOfTheChord) {
  RecordingSink ccw;
  RecordingSink cw;
  AddBulgeSegment(ccw, 0, 0, 20, 0, 0, 1, 0.5, 0.01);
  AddBulgeSegment(cw, 0, 0, 20, 0, 0, -1, 0.5, 0.01);
  ASSERT_EQ(ccw.chords.size(), 36u);
  ASSERT_EQ(cw.chords.size(), 36u);
  // Counter-clockwise from (0, 0) to (20, 0) runs below the chord.
  EXPECT_NEAR(ccw.chords[17].to.y, -10, 0.05);
  EXPECT_NEAR(cw.chords[17].to.y, 10, 0.05);
}

}  // namespace
}  // namespace kernel
