// The tool as the viewer draws it at its tip: the flutes by the tool's own
// profile (flat, ball, bull nose, taper or V: the simulation's tool
// geometry, the shape that cuts) up to its cutting height H in the tool's
// colour, the shank above them in grey as wide as the flutes' top, and the
// holder's rings in a darker grey when a holder is given (the shank then
// reaches up to the lowest ring, and the last ring covers the flutes'
// top).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "verify/machine_setup.h"

namespace simhost {

struct ToolPicture {
  double tip[3] = {0, 0, 0};
  double diameter = 0;       // D at the tip, mm
  double corner = 0;         // C, mm
  double angle = 0;          // A, degrees from the axis
  double cuttingHeight = 0;  // H, mm
  int32_t number = 0;
  std::vector<verify::THolderRing> holder;  // lowest first
};

// The outline of the flutes from the tip up to the cutting height:
// (height above the tip, radius) from the tip up, finer along a corner.
std::vector<std::array<double, 2>> FluteOutline(const ToolPicture& tool);

// How far the shank reaches above the flutes, and the height a last
// holder ring (which has no end) is drawn to above its lift.
double ShankLength(const ToolPicture& tool);
double LastRingLength(const verify::THolderRing& ring);

// Draws the tool in the current GL context (legacy pipeline, lighting off).
void DrawToolPicture(const ToolPicture& tool);

}  // namespace simhost
