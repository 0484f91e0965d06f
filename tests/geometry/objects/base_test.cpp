// The graphic object base, the header, and the neutral results of the
// operations a class does not support.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/objects/arc.h"
#include "geometry/objects/chain.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/galaxy.h"
#include "geometry/objects/group.h"
#include "geometry/objects/header.h"
#include "geometry/objects/line.h"
#include "geometry/objects/objects_state.h"
#include "geometry/objects/point.h"
#include "geometry/objects/spline.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"
#include "test_support.h"

namespace objects::test {
namespace {

constexpr double kPi = static_cast<double>(shared::Pi);

using Factory = std::function<std::unique_ptr<TCommonGraphObj>()>;

struct KindCase {
  const char* name;
  Factory make;
  int32_t kind;
};

const std::vector<KindCase>& KindCases() {
  static const std::vector<KindCase> cases = {
      {"arc", [] { return std::make_unique<TCommonArc>(P(1, 0), 7, 0.5f, P(0, 1)); }, 1},
      {"circle", [] { return std::make_unique<TCommonCircle>(P(1, 2, 3), 7, 5); }, 2},
      {"line", [] { return std::make_unique<TCommonLine>(P(0, 0), 7, P(1, 0)); }, 3},
      {"point", [] { return std::make_unique<TCommonPoint>(P(1, 2, 3), 7); }, 4},
      {"spline", [] { return std::make_unique<TCommonSpline>(P(0, 0), 7, 1, P(2, 0), P(1, 1)); },
       5},
      {"5x line",
       [] { return std::make_unique<TCommon5XLine>(P(0, 0), P(0, 0, 1), P(0, 0, 1), 7, P(1, 0)); },
       6},
      {"chain", [] { return std::make_unique<TCommonChain>(1, 0, 2, 7); }, 11},
      {"group", [] { return std::make_unique<TCommonGroup>("G", 2, 7); }, 12},
      {"galaxy", [] { return std::make_unique<TCommonGalaxy>(7, 5.0f); }, 13},
  };
  return cases;
}

TEST(GraphObjTest, ConstructorsSetKindIdAndNeutralIdentifiers) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.name);
    auto o = c.make();
    EXPECT_EQ(o->Kind, c.kind);
    EXPECT_EQ(o->Id, 7);
    EXPECT_EQ(o->Reference, -1);
    EXPECT_EQ(o->Mark, 0);
  }
}

TEST(GraphObjTest, ClonesKeepIdAndStartWithMarkZero) {
  for (const KindCase& c : KindCases()) {
    if (c.kind > 6) continue;
    SCOPED_TRACE(c.name);
    auto o = c.make();
    o->Mark = 9;
    o->Reference = 4;
    std::unique_ptr<TCommonGraphObj> copy;
    o->Clone(copy, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Kind, c.kind);
    EXPECT_EQ(copy->Id, 7);
    EXPECT_EQ(copy->Mark, 0);
    EXPECT_EQ(copy->Reference, -1);
  }
}

TEST(GraphObjTest, BasePointAtFractionKeepsTheStartHeight) {
  TCommonLine line(P(0, 0, 0), 1, P(10, 0, 5));
  TPoint3D p;
  line.PointAtFraction(p, 0.5);
  // The +x direction is 2*pi, whose sine is not exactly 0.
  EXPECT_EQ(p.x, 5);
  EXPECT_NEAR(p.y, 0, 1e-14);
  EXPECT_EQ(p.z, 0);
  line.PointAtDistance(p, 2.5);
  EXPECT_EQ(p.x, 2.5);
  EXPECT_NEAR(p.y, 0, 1e-14);
  EXPECT_EQ(p.z, 0);
}

TEST(GraphObjTest, BaseEndDirectionIsTheStartDirection) {
  // The point uses the base directions; its two stored points may differ.
  TCommonPoint point(P(0, 0), 1);
  point.EndPoint = P(0, 3);
  EXPECT_DOUBLE_EQ(point.StartDirection(), kPi / 2);
  EXPECT_DOUBLE_EQ(point.EndDirection(), kPi / 2);
}

TEST(GraphObjTest, RotateScaleTranslateMoveBothPoints) {
  struct Case {
    const char* name;
    std::function<void(TCommonGraphObj&)> op;
    TPoint3F start, end;
  };
  const Case cases[] = {
      {"rotate about the start", [](TCommonGraphObj& o) { o.Rotate(1, 0, kPi); }, P(1, 0, 7),
       P(3, 2, 7)},
      {"scale", [](TCommonGraphObj& o) { o.Scale(2); }, P(2, 0, 14), P(-2, -4, 14)},
      {"translate", [](TCommonGraphObj& o) { o.Translate(1, 2, 3); }, P(2, 2, 10), P(0, 0, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonLine line(P(1, 0, 7), 1, P(-1, -2, 7));
    c.op(line);
    EXPECT_EQ(line.StartPoint, c.start);
    EXPECT_EQ(line.EndPoint, c.end);
  }
  TCommonLine line(P(1, 0, 7), 1, P(1, 0, 7));
  line.Rotate(0, 0, kPi / 2);
  EXPECT_NEAR(line.StartPoint.x, 0, 1e-7);
  EXPECT_FLOAT_EQ(line.StartPoint.y, 1);
  EXPECT_EQ(line.StartPoint.z, 7);
}

TEST(GraphObjTest, DoublePointsWidenTheStoredPoints) {
  TCommonLine line(P(0.1f, -2, 3), 1, P(4, 5.5f, -6));
  TPoint3D start, end;
  line.GetStartPointD(start);
  line.GetEndPointD(end);
  EXPECT_EQ(start, (TPoint3D{static_cast<double>(0.1f), -2, 3}));
  EXPECT_EQ(end, (TPoint3D{4, 5.5, -6}));
}

TEST(GraphObjTest, ClearIdZeroesTheIdentifier) {
  TCommonLine line(P(0, 0), 42, P(1, 0));
  line.ClearId();
  EXPECT_EQ(line.Id, 0);
}

// In-memory byte streams.
class MemoryReader : public TByteReader {
 public:
  explicit MemoryReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  void Read(void* buffer, size_t count) override {
    if (count > bytes_.size() - position_) throw std::runtime_error("Stream read error");
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count,
                static_cast<uint8_t*>(buffer));
    position_ += count;
  }
  size_t Position() const { return position_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

class MemoryWriter : public TByteWriter {
 public:
  void Write(const void* data, size_t count) override {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
  }
  std::vector<uint8_t> bytes;
};

TEST(HeaderTest, ConstructionSetsTheFileVersion) {
  FileVersion = 5.0;
  TCommonHeader header(4.0f);
  EXPECT_EQ(FileVersion, 4.0);
  EXPECT_EQ(header.Version, 4.0);
  for (uint8_t b : header.Data48) EXPECT_EQ(b, 0);
  for (uint8_t b : header.Data24) EXPECT_EQ(b, 0);
  TCommonGalaxy galaxy(0, 3.5f);
  EXPECT_EQ(FileVersion, 3.5);
  FileVersion = 5.0;
}

TEST(HeaderTest, WritesAndReadsTheLittleEndianLayout) {
  struct Case {
    int16_t tag;
    size_t size;
  };
  for (const Case c : {Case{3001, 82}, Case{kNoTag, 80}}) {
    SCOPED_TRACE(c.tag);
    TCommonHeader header(5.0f);
    header.Version = 5.25;
    header.Data48[0] = 0xAB;
    header.Data48[47] = 0x01;
    header.Data24[23] = 0xCD;
    MemoryWriter writer;
    header.WriteTo(writer, c.tag);
    ASSERT_EQ(writer.bytes.size(), c.size);
    const size_t v = c.tag == kNoTag ? 0 : 2;
    if (c.tag != kNoTag) {
      EXPECT_EQ(writer.bytes[0], 3001 & 0xFF);
      EXPECT_EQ(writer.bytes[1], 3001 >> 8);
    }
    // 5.25 = 0x4015000000000000, least significant byte first.
    EXPECT_EQ(writer.bytes[v + 7], 0x40);
    EXPECT_EQ(writer.bytes[v + 6], 0x15);
    EXPECT_EQ(writer.bytes[v + 8], 0xAB);
    EXPECT_EQ(writer.bytes[v + 8 + 47], 0x01);
    EXPECT_EQ(writer.bytes.back(), 0xCD);

    TCommonHeader copy(1.0f);
    MemoryReader reader(writer.bytes);
    copy.ReadFrom(reader, c.tag);
    EXPECT_EQ(reader.Position(), c.size);
    EXPECT_EQ(copy.Version, 5.25);
    EXPECT_EQ(copy.Data48, header.Data48);
    EXPECT_EQ(copy.Data24, header.Data24);
    EXPECT_EQ(FileVersion, 5.25);
  }
  FileVersion = 5.0;
}

TEST(HeaderTest, ShortInputRaisesTheReadError) {
  TCommonHeader header(5.0f);
  MemoryReader reader(std::vector<uint8_t>(20));
  EXPECT_THROW(header.ReadFrom(reader, kNoTag), std::runtime_error);
  FileVersion = 5.0;
}

// The operations a class does not support, with their neutral results.
enum class Op {
  Draw2D,
  LengthToPoint,
  MoveEnd,
  MoveStart,
  Subtended,
  Intersections,
  MidPointOffset,
  SplitAt,
  Clone,
  OffsetCorner,
  Offset,
  Length
};

void ExpectNeutral(TCommonGraphObj& o, Op op) {
  const TPoint3F start = o.StartPoint, end = o.EndPoint;
  switch (op) {
    case Op::Draw2D: {
      RecordingView2D view(0, 100);
      o.Draw2D(view);
      EXPECT_TRUE(view.calls.empty());
      break;
    }
    case Op::LengthToPoint:
      EXPECT_EQ(o.LengthToPoint({3, 4, 0}), 0);
      break;
    case Op::MoveEnd:
      o.MoveEndPoint(P(9, 9, 9));
      break;
    case Op::MoveStart:
      o.MoveStartPoint(P(9, 9, 9));
      break;
    case Op::Subtended:
      EXPECT_EQ(o.SubtendedAngle(P(0.5f, 0.25f)), 0);
      break;
    case Op::Intersections: {
      TCommonLine line(P(-5, 0.5f), 0, P(5, 0.5f));
      TCommonArc arc(P(-5, 0), 0, 1, P(5, 0));
      for (int which = 0; which < 3; ++which) {
        TPoint2D p1{1, 1}, p2{2, 2};
        int32_t count = 7;
        if (which == 0) o.IntersectLine(line, p1, count, p2);
        if (which == 1) o.IntersectArc(arc, p1, count, p2);
        if (which == 2) o.Intersect(line, p1, count, p2);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(p1, (TPoint2D{1, 1}));
        EXPECT_EQ(p2, (TPoint2D{2, 2}));
      }
      break;
    }
    case Op::MidPointOffset: {
      TPoint3D mid{7, 7, 7}, side{8, 8, 8};
      o.MidPointOffset(mid, side, 1);
      const TPoint3D s{start.x, start.y, start.z};
      EXPECT_EQ(mid, s);
      EXPECT_EQ(side, s);
      break;
    }
    case Op::SplitAt: {
      auto rest = std::make_unique<TCommonPoint>(P(0, 0), 0);
      std::unique_ptr<TCommonGraphObj> out = std::move(rest);
      o.SplitAt(P(0.5f, 0), out);
      EXPECT_EQ(out, nullptr);
      break;
    }
    case Op::Clone: {
      std::unique_ptr<TCommonGraphObj> copy = std::make_unique<TCommonPoint>(P(0, 0), 0);
      o.Clone(copy, true);
      EXPECT_EQ(copy, nullptr);
      break;
    }
    case Op::OffsetCorner: {
      TCommonLine next(P(1, 0), 0, P(1, 1));
      TPoint3F joint = P(3, 4, 5), corner = P(0, 0);
      std::unique_ptr<TCommonGraphObj> self, bridge;
      o.OffsetCorner(false, next, 1, joint, corner, self, bridge);
      EXPECT_EQ(self, nullptr);
      EXPECT_EQ(bridge, nullptr);
      EXPECT_EQ(corner, P(3, 4, 5));
      EXPECT_EQ(joint, P(3, 4, 5));
      break;
    }
    case Op::Offset: {
      std::unique_ptr<TCommonGraphObj> copy = std::make_unique<TCommonPoint>(P(0, 0), 0);
      o.Offset(copy, 1);
      EXPECT_EQ(copy, nullptr);
      break;
    }
    case Op::Length:
      EXPECT_EQ(o.GetLength(), 0);
      break;
  }
  EXPECT_EQ(o.StartPoint, start);
  EXPECT_EQ(o.EndPoint, end);
}

TEST(UnsupportedOperationTest, GiveNeutralResultsAndChangeNothing) {
  const std::vector<Op> entityGaps = {Op::Draw2D,         Op::LengthToPoint, Op::Intersections,
                                      Op::MidPointOffset, Op::SplitAt,       Op::OffsetCorner,
                                      Op::Offset};
  std::vector<Op> containerGaps = {
      Op::LengthToPoint,  Op::MoveEnd, Op::MoveStart, Op::Subtended,    Op::Intersections,
      Op::MidPointOffset, Op::SplitAt, Op::Clone,     Op::OffsetCorner, Op::Offset};
  struct Case {
    const char* name;
    Factory make;
    std::vector<Op> ops;
  };
  std::vector<Op> groupGaps = containerGaps;
  groupGaps.push_back(Op::Length);
  std::vector<Op> galaxyGaps = groupGaps;
  galaxyGaps.push_back(Op::Draw2D);
  const Case cases[] = {
      {"circle", KindCases()[1].make, entityGaps}, {"point", KindCases()[3].make, entityGaps},
      {"spline", KindCases()[4].make, entityGaps}, {"chain", KindCases()[6].make, containerGaps},
      {"group", KindCases()[7].make, groupGaps},   {"galaxy", KindCases()[8].make, galaxyGaps},
  };
  for (const Case& c : cases) {
    for (Op op : c.ops) {
      SCOPED_TRACE(std::string(c.name) + " op " + std::to_string(static_cast<int>(op)));
      auto o = c.make();
      ExpectNeutral(*o, op);
    }
  }
}

}  // namespace
}  // namespace objects::test

namespace objects::test {
namespace {

// Runs every operation of the common interface once.
void RunEveryOperation(TCommonGraphObj& o) {
  const float nan = std::nanf("");
  RecordingView2D view(0, 100);
  o.Draw2D(view);
  EXPECT_LE(view.calls.size(), 2002u);
  o.LengthToPoint({1, 1, 1});
  TPoint3F min, max, p3f;
  o.GetExtents(min, max);
  o.GetStartPoint(p3f);
  o.GetEndPoint(p3f);
  TPoint3D p, q;
  o.GetStartPointD(p);
  o.GetEndPointD(p);
  o.PointAtFraction(p, 0.5);
  o.PointAtDistance(p, 1);
  o.PointAtDistance(p, std::nan(""));
  o.SubtendedAngle(P(0, 0));
  o.Reverse();
  TCommonLine line(P(0, 0), 0, P(nan, 1));
  TCommonArc arc(P(0, 0), 0, 1, P(INFINITY, 1));
  TPoint2D p1, p2;
  int32_t count = 0;
  o.IntersectLine(line, p1, count, p2);
  o.IntersectArc(arc, p1, count, p2);
  o.Intersect(line, p1, count, p2);
  o.Intersect(arc, p1, count, p2);
  o.StartDirection();
  o.EndDirection();
  {
    CapturedOutput out;
    o.PrintDescription();
  }
  {
    platform::gl::GlRecorder recorder;
    o.DrawGL(nullptr, 0);
    EXPECT_LE(recorder.Calls().size(), 4u * 67u);
  }
  o.MidPointOffset(p, q, 1);
  std::unique_ptr<TCommonGraphObj> made, bridge;
  o.SplitAt(P(nan, 0), made);
  o.GetLength();
  o.Clone(made, true);
  TPoint3F joint = P(0, 0), corner;
  o.OffsetCorner(false, arc, 1, joint, corner, made, bridge);
  o.OffsetCorner(false, line, INFINITY, joint, corner, made, bridge);
  o.Offset(made, nan);
  o.MoveStartPoint(P(nan, 0));
  o.MoveEndPoint(P(0, INFINITY));
  o.SetStartPoint(P(INFINITY, 0));
  o.SetEndPoint(P(nan, nan));
  o.Scale(INFINITY);
  o.Translate(nan, 0, 0);
  o.Rotate(0, 0, INFINITY);
  o.ClearId();
}

TEST(NonFiniteTest, EveryOperationOfEveryClassEnds) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  for (const float bad : {nan, inf, -inf, 3e38f}) {
    SCOPED_TRACE(bad);
    std::vector<std::unique_ptr<TCommonGraphObj>> objects;
    objects.push_back(std::make_unique<TCommonArc>(P(0, 0), 0, bad, P(1, 1)));
    objects.push_back(std::make_unique<TCommonArc>(P(bad, 0), 0, 1, P(1, 1)));
    objects.push_back(std::make_unique<TCommonArc>(P(-bad, 0), 0, 0.5f, P(bad, 1)));
    objects.push_back(std::make_unique<TCommonCircle>(P(bad, 0), 0, 1));
    objects.push_back(std::make_unique<TCommonCircle>(P(0, 0), 0, bad));
    objects.push_back(std::make_unique<TCommonLine>(P(bad, 0), 0, P(1, bad)));
    objects.push_back(std::make_unique<TCommonPoint>(P(bad, bad), 0));
    objects.push_back(std::make_unique<TCommonSpline>(P(0, 0), 0, bad, P(1, 0), P(0, 1)));
    objects.push_back(std::make_unique<TCommonSpline>(P(0, 0), 0, 1, P(bad, 0), P(0, bad)));
    objects.push_back(
        std::make_unique<TCommon5XLine>(P(0, bad), P(bad, 0, 0), P(0, 0, bad), 0, P(1, 1)));
    auto chain = std::make_unique<TCommonChain>(0, 0, 0, 0);
    chain->AddEntity(new TCommonArc(P(0, 0), 0, 1, P(bad, 1)));
    chain->AddEntity(new TCommonLine(P(bad, 1), 0, P(0, 0)));
    chain->Orientation = 1;
    auto group = std::make_unique<TCommonGroup>("G", 1, 0);
    group->AddChain(new TCommonChain(0, 0, 0, 0), true);
    auto galaxy = std::make_unique<TCommonGalaxy>(0, 5.0f);
    galaxy->AddGroup(new TCommonGroup("H", -7, 0));
    objects.push_back(std::move(chain));
    objects.push_back(std::move(group));
    objects.push_back(std::move(galaxy));
    for (auto& o : objects) {
      SCOPED_TRACE(o->Kind);
      RunEveryOperation(*o);
    }
  }
}

}  // namespace
}  // namespace objects::test
