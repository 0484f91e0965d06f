// The spline codes of TInterpreter: G5 (cubic) and G5.1 (quadratic) in one
// block each, and the NURBS block from G5.2 to G5.3, all in the XY plane at
// the current height, cut as lines within kArcTolerance of the curve.
#include "gcode/interpreter.h"
#include "gcode/spline_geometry.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

constexpr int kDefaultNurbsOrder = 3;
constexpr int kMaxNurbsOrder = 20;

bool HasPlaneWords(const TBlock& block) { return block.Has('x') || block.Has('y'); }

}  // namespace

void TInterpreter::RunSpline(const TBlock& block) {
  const TGCode code = state_.MotionMode;
  const std::string name = GCodeName(code);
  const bool words = HasPlaneWords(block) || block.Has('i') || block.Has('j') || block.Has('p') ||
                     block.Has('q') || block.Has('l') || block.Has('z') || code == kG5_3;
  if (!words) return;
  if (state_.Plane != TPlane::XY) Fail(name + " needs the XY plane (G17)");
  if (block.Has('z')) Fail(name + " cannot move Z: splines stay at their height");
  switch (code) {
    case kG5:
      RunCubic(block);
      return;
    case kG5_1:
      RunQuadratic(block);
      return;
    case kG5_2:
      AddNurbsPoint(block);
      return;
    default:
      EndNurbs(block);
      return;
  }
}

// G5: from the start through the control points start + (I, J) and
// end + (P, Q). Without I and J it leaves in the direction the cubic
// before it arrived in.
void TInterpreter::RunCubic(const TBlock& block) {
  RequireFeed(kG5);
  if (!block.Has('p') || !block.Has('q')) Fail("G5 needs both P and Q");
  if (block.Has('i') != block.Has('j')) Fail("G5 needs both I and J, or neither");
  const TPoint3D start = Tip();
  const TPoint3D end = Target(block);
  TPlanePoint leave = block.Has('i')
                          ? TPlanePoint{Length(*block.Word('i')), Length(*block.Word('j'))}
                          : TPlanePoint{-lastCubicArrival_.value_or(TPlanePoint{}).X,
                                        -lastCubicArrival_.value_or(TPlanePoint{}).Y};
  const TPlanePoint arrive{Length(*block.Word('p')), Length(*block.Word('q'))};
  FollowCurve(BezierCurve({{start.x, start.y},
                           {start.x + leave.X, start.y + leave.Y},
                           {end.x + arrive.X, end.y + arrive.Y},
                           {end.x, end.y}}),
              end);
  lastCubicArrival_ = arrive;
}

// G5.1: from the start through the control point start + (I, J).
void TInterpreter::RunQuadratic(const TBlock& block) {
  RequireFeed(kG5_1);
  const double i = Length(block.Word('i').value_or(0)), j = Length(block.Word('j').value_or(0));
  if (i == 0 && j == 0) Fail("G5.1 needs a control point offset I or J");
  const TPoint3D start = Tip();
  const TPoint3D end = Target(block);
  FollowCurve(BezierCurve({{start.x, start.y}, {start.x + i, start.y + j}, {end.x, end.y}}), end);
}

// G5.2 opens the block with the current point as its first control point
// (P its weight when the line gives no X and Y, L the order); each line
// after it gives one control point X Y with its weight P (1 unless given).
void TInterpreter::AddNurbsPoint(const TBlock& block) {
  const std::optional<double>& weight = block.Word('p');
  if (weight && *weight <= 0) Fail("G5.2 weight P must be above zero");
  if (!nurbs_) {
    TOpenNurbs open;
    open.Line = cursor_.Current + 1;
    open.Curve.Points.push_back({state_.Position[0], state_.Position[1]});
    open.Curve.Weights.push_back(HasPlaneWords(block) ? 1.0 : weight.value_or(1.0));
    open.Curve.Order = kDefaultNurbsOrder;
    if (const auto& l = block.Word('l')) {
      if (*l < 2 || *l > kMaxNurbsOrder || *l != std::round(*l))
        Fail("G5.2 order L must be a whole number from 2 to " + std::to_string(kMaxNurbsOrder));
      open.Curve.Order = int(*l);
    }
    nurbs_ = std::move(open);
    if (!HasPlaneWords(block)) return;
  }
  if (!block.Has('x') || !block.Has('y')) Fail("a control point of G5.2 needs both X and Y");
  if (nurbs_->Curve.Points.size() >= kMaxSplinePoints) Fail("G5.2 has too many control points");
  const TPoint3D point = Target(block);
  nurbs_->Curve.Points.push_back({point.x, point.y});
  nurbs_->Curve.Weights.push_back(weight.value_or(1.0));
}

void TInterpreter::EndNurbs(const TBlock& block) {
  if (!nurbs_) Fail("G5.3 without G5.2 first");
  if (HasPlaneWords(block)) Fail("G5.3 takes no X or Y");
  const TOpenNurbs open = std::move(*nurbs_);
  nurbs_.reset();
  state_.MotionMode = kG80;
  if (open.Curve.Points.size() < size_t(open.Curve.Order))
    Fail("the NURBS of G5.2 on line " + std::to_string(open.Line) +
         " has fewer control points than its order L" + std::to_string(open.Curve.Order));
  RequireFeed(kG5_2);
  const TPlanePoint last = open.Curve.Points.back();
  FollowCurve(open.Curve, {last.X, last.Y, state_.Position[2]});
}

// A NURBS block that another motion interrupts is not cut, as in LinuxCNC.
void TInterpreter::DropOpenNurbs() {
  if (!nurbs_) return;
  Warn("the NURBS of G5.2 on line " + std::to_string(nurbs_->Line) +
       " is not closed by G5.3 and is not cut");
  nurbs_.reset();
}

void TInterpreter::FollowCurve(const TNurbs& curve, const TPoint3D& end) {
  const std::vector<TPlanePoint> points = FollowNurbs(curve, kArcTolerance);
  if (points.empty()) Fail(GCodeName(state_.MotionMode) + " spline needs too many lines to follow");
  const double z = state_.Position[2];
  for (size_t k = 0; k + 1 < points.size(); ++k) Feed({points[k].X, points[k].Y, z});
  Feed(end);
}

}  // namespace gcode
