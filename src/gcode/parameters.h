// The parameters of a program: numbered ones (#1 to #5602, 0 until set),
// global named ones (#<_name>) and local named ones (#<name>, local to the
// subroutine call that set them, or to the main program). A call gets its
// own #1-#30 and local names; the caller's come back on return.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gcode/whole_number.h"

namespace gcode {

inline constexpr int32_t kLastNumberedParameter = 5602;
inline constexpr int32_t kCallArguments = 30;

// Numbered parameters with a meaning of their own (stored in millimetres).
inline constexpr int32_t kG28Position = 5161;  // X Y Z of G28 in machine coordinates
inline constexpr int32_t kG30Position = 5181;
inline constexpr int32_t kG92Enabled = 5210;
inline constexpr int32_t kG92Offset = 5211;
inline constexpr int32_t kActiveCoordinateSystem = 5220;  // 1 (G54) to 9 (G59.3)
inline constexpr int32_t kCoordinateSystemBase = 5221;    // G54 X; each system 20 further
inline constexpr int32_t kCoordinateSystemStride = 20;
inline constexpr int32_t kProbePosition = 5061;    // X Y Z where the last probe ended
inline constexpr int32_t kProbeTripped = 5070;     // 1 when the last probe touched
inline constexpr int32_t kCurrentTool = 5400;      // read-only: the tool in the spindle
inline constexpr int32_t kCurrentToolDiameter = 5410;  // read-only: its diameter, program units
inline constexpr int32_t kCurrentPosition = 5420;  // read-only: X Y Z in program coordinates

class TParameters {
 public:
  TParameters();

  // Index must lie in 1..kLastNumberedParameter.
  double Numbered(int32_t index) const { return numbered_[size_t(index)]; }
  // The coordinate system in use, 1 (G54) to 9 (G59.3), from #5220; a value
  // that a program wrote there and that names none counts as G54.
  int32_t ActiveCoordinateSystem() const {
    return int32_t(RoundedWithin(Numbered(kActiveCoordinateSystem), 1, 9).value_or(1));
  }
  void SetNumbered(int32_t index, double value) { numbered_[size_t(index)] = value; }

  // Name as read: lower case, without blanks; a leading "_" makes it global.
  bool FindNamed(const std::string& name, double& value) const;
  void SetNamed(const std::string& name, double value);

  // A call begins: the caller's #1-#30 and local names are put aside, the
  // callee's #1.. take the arguments and the others are 0.
  void BeginCall(const std::vector<double>& arguments);
  // The call returns: the caller's #1-#30 and local names come back.
  void EndCall();
  int32_t CallDepth() const { return int32_t(savedFrames_.size()); }

 private:
  struct TFrame {
    std::array<double, kCallArguments> arguments{};
    std::map<std::string, double> locals;
  };

  std::vector<double> numbered_;
  std::map<std::string, double> globals_;
  std::map<std::string, double> locals_;
  std::vector<TFrame> savedFrames_;
};

}  // namespace gcode
