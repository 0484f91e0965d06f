#include "simulation/tool_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "geometry/kernel/scalars.h"
#include "shared/number_text.h"
#include "shared/numerics.h"
#include "shared/settings.h"

namespace simulation {
namespace {

constexpr size_t kTextLength = 40;

void CopyText(char (&target)[41], std::string_view text) {
  const size_t length = std::min(text.size(), kTextLength);
  std::memcpy(target, text.data(), length);
  std::memset(target + length, 0, sizeof(target) - length);
}

// Text of a record field: up to its terminating zero, at most 40 characters.
std::string_view RecordText(const char (&field)[41]) {
  const char* end = std::find(field, field + kTextLength, '\0');
  return std::string_view(field, static_cast<size_t>(end - field));
}

// Fixed-point text with the given decimals, cut to 10 characters, then
// stripped of trailing zeros and a trailing point while it holds a point.
std::string FormatDimension(double value, int decimals) {
  std::string text =
      shared::FormatFixed(value, std::clamp(decimals, 0, 20), shared::TNegativeZero::kKeep);
  if (text.size() > 10) text.resize(10);
  while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

bool Usable(float value) { return std::isfinite(value) && value >= 0; }

}  // namespace

TToolGeometry::TToolGeometry(int16_t toolType, float h, float a, float c, float d, int16_t flutes,
                             std::string_view label, std::string_view name)
    : ToolType(toolType), Height(h), Angle(a), CornerRadius(c), Diameter(d), Flutes(flutes) {
  if (label.empty()) {
    Describe();
  } else {
    CopyText(Label, label);
  }
  CopyText(Name, name);
  Recalc();
}

TToolGeometry TToolGeometry::FromRecord(const shared::TToolRecord& record) {
  TToolGeometry tool(0, 0, 0, 0, 0, 0, "", "");
  tool.Assign(record);
  return tool;
}

void TToolGeometry::Assign(const shared::TToolRecord& record) {
  ToolType = record.ToolType;
  Height = record.H;
  Angle = record.A;
  CornerRadius = record.C;
  Diameter = record.D;
  Flutes = record.Flutes;
  CopyText(Label, RecordText(record.Label));
  CopyText(Name, RecordText(record.Name));
  Recalc();
}

void TToolGeometry::Describe() {
  std::string text;
  if (Height > shared::Tol6) text += " H" + FormatDimension(Height, 3);
  if (Angle > shared::Tol6) text += " A" + FormatDimension(Angle, 0);
  if (CornerRadius > shared::Tol6) {
    text += " C" + FormatDimension(CornerRadius, shared::UnitDecimals);
  }
  if (Diameter > shared::Tol6) text += " D" + FormatDimension(Diameter, shared::UnitDecimals);
  if (Flutes > 1) text += " #F" + std::to_string(Flutes);
  CopyText(Label, text);
}

void TToolGeometry::Recalc() {
  AngleRad = static_cast<double>(Angle * shared::DegToRad);
  SinA = std::sin(AngleRad);
  CosA = std::cos(AngleRad);
  TanA = kernel::SafeTan(AngleRad);
  CotA = kernel::SafeTan(static_cast<double>(shared::PiHalf - AngleRad));
  const double c = CornerRadius;
  FlankHeight = (1 - SinA) * c;
  if (IsBall() && Angle > 0) {
    FlankRadius = c * CosA;
  } else {
    FlankRadius = Diameter / 2.0 + FlankHeight * TanA;
  }
  CornerRadius2 = c * c;
  cutsNothing_ =
      !(Usable(Height) && Usable(Angle) && Usable(CornerRadius) && Usable(Diameter) && Angle < 90);
}

bool TToolGeometry::IsBall() const {
  return shared::WithinTol(CornerRadius, Diameter / 2.0, shared::Tol4);
}

double TToolGeometry::RadiusAtHeight(double h) const {
  if (cutsNothing_) return 0;
  double height = std::fabs(h);
  if (height > Height) height = Height;
  if (height >= FlankHeight) return FlankRadius + (height - FlankHeight) * TanA;
  const double c = CornerRadius;
  return std::sqrt(2 * c * height - height * height) + (FlankRadius - c * CosA);
}

double TToolGeometry::MaxRadius() const { return RadiusAtHeight(std::fabs(Height)); }

double TToolGeometry::ProfileHeight(double r) const {
  if (cutsNothing_) return 0;
  const double radius = std::fabs(r);
  if (radius > FlankRadius) return (radius - FlankRadius) * CotA + FlankHeight;
  const double q = radius - (FlankRadius - CornerRadius * CosA);
  if (q >= 0) return CornerRadius - std::sqrt(CornerRadius2 - q * q);
  return 0;
}

}  // namespace simulation
