// The options of `simhost verify`: the design part and its placement, the
// tolerance, the holder, the fixtures, the report and the kinds of finding
// that fail the run. Parsed here; each parser returns false with a message
// that names its option.
#pragma once

#include <string>
#include <string_view>

#include "shared/geometry_types.h"
#include "verify/machine_setup.h"

namespace simhost {

// The kinds of finding that --fail-on may name.
struct FailOnKinds {
  bool gouge = false;
  bool excess = false;
  bool collision = false;  // shank, holder or fixture
  bool rapid = false;
};

struct VerifyArguments {
  std::string part;             // --part MODEL
  shared::TPoint3D partOffset;  // --part-offset X,Y,Z
  double tolerance = 0;         // --tolerance MM; 0: the default for the cell
  verify::TMachineSetup setup;  // --holder, --fixture
  std::string report;           // --report OUT.json
  FailOnKinds failOn;           // --fail-on KINDS
};

bool ParsePartOffset(std::string_view text, shared::TPoint3D& offset, std::string& error);
bool ParseTolerance(std::string_view text, double& tolerance, std::string& error);
// "D=..,L=..", several rings separated by ";"; rings are kept lowest first.
bool ParseHolder(std::string_view text, verify::TMachineSetup& setup, std::string& error);
// "X0,Y0,Z0,X1,Y1,Z1", appended to the fixtures.
bool ParseFixture(std::string_view text, verify::TMachineSetup& setup, std::string& error);
// "gouge,excess,collision,rapid", any of them, in any case.
bool ParseFailOn(std::string_view text, FailOnKinds& kinds, std::string& error);

}  // namespace simhost
