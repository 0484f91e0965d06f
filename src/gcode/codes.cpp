#include "gcode/codes.h"

namespace gcode {

namespace {

using G = TModalGroup;
using S = TStep;

// The words each code takes, as LinuxCNC's reference lists them.
constexpr TCodeInfo kGCodes[] = {
    {kG0, G::Motion, S::Motion, Words("XYZ")},
    {kG1, G::Motion, S::Motion, Words("XYZ")},
    {kG2, G::Motion, S::Motion, Words("XYZIJKRP")},
    {kG3, G::Motion, S::Motion, Words("XYZIJKRP")},
    {kG4, G::NonModal, S::Dwell, Words("P")},
    {kG5, G::Motion, S::Motion, Words("XYIJPQ")},
    {kG5_1, G::Motion, S::Motion, Words("XYIJ")},
    {kG5_2, G::Motion, S::Motion, Words("XYPL")},
    {kG5_3, G::Motion, S::Motion, 0},
    {kG10, G::NonModal, S::Setting, Words("LPRXYZ")},
    {kG17, G::Plane, S::Plane, 0},
    {kG18, G::Plane, S::Plane, 0},
    {kG19, G::Plane, S::Plane, 0},
    {kG20, G::Units, S::Units, 0},
    {kG21, G::Units, S::Units, 0},
    {kG28, G::NonModal, S::Setting, Words("XYZ")},
    {kG28_1, G::NonModal, S::Setting, 0},
    {kG30, G::NonModal, S::Setting, Words("XYZ")},
    {kG30_1, G::NonModal, S::Setting, 0},
    {kG33, G::Motion, S::Motion, Words("XYZK")},
    {kG33_1, G::Motion, S::Motion, Words("XYZKI")},
    {kG38_2, G::Motion, S::Motion, Words("XYZ")},
    {kG38_3, G::Motion, S::Motion, Words("XYZ")},
    {kG38_4, G::Motion, S::Motion, Words("XYZ")},
    {kG38_5, G::Motion, S::Motion, Words("XYZ")},
    {kG40, G::CutterCompensation, S::CutterCompensation, 0},
    {kG41, G::CutterCompensation, S::CutterCompensation, Words("D")},
    {kG41_1, G::CutterCompensation, S::CutterCompensation, Words("DL")},
    {kG42, G::CutterCompensation, S::CutterCompensation, Words("D")},
    {kG42_1, G::CutterCompensation, S::CutterCompensation, Words("DL")},
    {kG43, G::ToolLength, S::ToolLength, Words("H")},
    {kG43_1, G::ToolLength, S::ToolLength, Words("XYZ")},
    {kG43_2, G::ToolLength, S::ToolLength, Words("HXYZ")},
    {kG49, G::ToolLength, S::ToolLength, 0},
    {kG52, G::NonModal, S::Setting, Words("XYZ")},
    {kG53, G::NonModal, S::Motion, 0},
    {kG54, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG55, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG56, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG57, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG58, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG59, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG59_1, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG59_2, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG59_3, G::CoordinateSystem, S::CoordinateSystem, 0},
    {kG61, G::PathControl, S::PathControl, 0},
    {kG61_1, G::PathControl, S::PathControl, 0},
    {kG64, G::PathControl, S::PathControl, Words("PQ")},
    {kG73, G::Motion, S::Motion, Words("XYZRLQ")},
    {kG74, G::Motion, S::Motion, Words("XYZRL")},
    {kG80, G::Motion, S::Motion, 0},
    {kG81, G::Motion, S::Motion, Words("XYZRL")},
    {kG82, G::Motion, S::Motion, Words("XYZRLP")},
    {kG83, G::Motion, S::Motion, Words("XYZRLQ")},
    {kG84, G::Motion, S::Motion, Words("XYZRL")},
    {kG85, G::Motion, S::Motion, Words("XYZRL")},
    {kG86, G::Motion, S::Motion, Words("XYZRLP")},
    {kG89, G::Motion, S::Motion, Words("XYZRLP")},
    {kG90, G::Distance, S::Distance, 0},
    {kG90_1, G::ArcDistance, S::Distance, 0},
    {kG91, G::Distance, S::Distance, 0},
    {kG91_1, G::ArcDistance, S::Distance, 0},
    {kG92, G::NonModal, S::Setting, Words("XYZ")},
    {kG92_1, G::NonModal, S::Setting, 0},
    {kG92_2, G::NonModal, S::Setting, 0},
    {kG92_3, G::NonModal, S::Setting, 0},
    {kG93, G::FeedMode, S::FeedMode, 0},
    {kG94, G::FeedMode, S::FeedMode, 0},
    {kG95, G::FeedMode, S::FeedMode, 0},
    {kG96, G::SpindleMode, S::Spindle, Words("DS")},
    {kG97, G::SpindleMode, S::Spindle, 0},
    {kG98, G::Retract, S::Retract, 0},
    {kG99, G::Retract, S::Retract, 0},
};

constexpr TCodeInfo kMCodes[] = {
    {kM0, G::Stopping, S::Stop, 0},
    {kM1, G::Stopping, S::Stop, 0},
    {kM2, G::Stopping, S::Stop, 0},
    {kM3, G::Spindle, S::Spindle, 0},
    {kM4, G::Spindle, S::Spindle, 0},
    {kM5, G::Spindle, S::Spindle, 0},
    {kM6, G::ToolChange, S::ChangeTool, 0},
    {kM7, G::Coolant, S::Coolant, 0},
    {kM8, G::Coolant, S::Coolant, 0},
    {kM9, G::Coolant, S::Coolant, 0},
    {kM19, G::Spindle, S::Spindle, Words("RQP")},
    {kM30, G::Stopping, S::Stop, 0},
    {kM48, G::Overrides, S::Overrides, 0},
    {kM49, G::Overrides, S::Overrides, 0},
    {kM50, G::Overrides, S::Overrides, Words("P")},
    {kM51, G::Overrides, S::Overrides, Words("P")},
    {kM52, G::Overrides, S::Overrides, Words("P")},
    {kM53, G::Overrides, S::Overrides, Words("P")},
    {kM60, G::Stopping, S::Stop, 0},
    {kM61, G::ToolChange, S::ChangeTool, Words("Q")},
    {kM62, G::InputOutput, S::InputOutput, Words("P")},
    {kM63, G::InputOutput, S::InputOutput, Words("P")},
    {kM64, G::InputOutput, S::InputOutput, Words("P")},
    {kM65, G::InputOutput, S::InputOutput, Words("P")},
    {kM66, G::InputOutput, S::InputOutput, Words("PELQ")},
    {kM67, G::InputOutput, S::InputOutput, Words("EQ")},
    {kM68, G::InputOutput, S::InputOutput, Words("EQ")},
    {kM70, G::SavedModes, S::SavedModes, 0},
    {kM71, G::SavedModes, S::SavedModes, 0},
    {kM72, G::SavedModes, S::SavedModes, 0},
    {kM73, G::SavedModes, S::SavedModes, 0},
};

template <size_t N>
const TCodeInfo* Find(const TCodeInfo (&table)[N], int32_t code) {
  for (const TCodeInfo& info : table) {
    if (info.Code == code) return &info;
  }
  return nullptr;
}

}  // namespace

const TCodeInfo* FindGCode(TGCode code) { return Find(kGCodes, code); }
const TCodeInfo* FindMCode(TMCode code) { return Find(kMCodes, code); }

bool TakesAxisWords(const TCodeInfo& info) {
  return info.Group != G::Motion && (info.Takes & kAxisWords) != 0;
}

bool IsCannedCycle(TGCode code) {
  switch (code) {
    case kG73:
    case kG74:
    case kG81:
    case kG82:
    case kG83:
    case kG84:
    case kG85:
    case kG86:
    case kG89:
      return true;
    default:
      return false;
  }
}

bool IsProbe(TGCode code) {
  return code == kG38_2 || code == kG38_3 || code == kG38_4 || code == kG38_5;
}

bool IsSpline(TGCode code) {
  return code == kG5 || code == kG5_1 || code == kG5_2 || code == kG5_3;
}

std::string GCodeName(TGCode code) {
  std::string name = "G" + std::to_string(code / 10);
  if (code % 10 != 0) name += "." + std::to_string(code % 10);
  return name;
}

}  // namespace gcode
