// What a loaded toolpath holds, as simhost reports it: counts by kind, the
// tools of its groups, and the extent of the motions the simulation would
// cut (the lines and arcs of the chains' entity lists; lead-ins and
// lead-outs are counted but not cut).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "geometry/objects/galaxy.h"
#include "shared/geometry_types.h"
#include "shared/group_records.h"

namespace simhost {

struct GroupTool {
  std::string group;
  shared::TToolRecord tool;
};

struct ToolpathSurvey {
  int32_t groups = 0;
  int64_t chains = 0;
  std::map<int32_t, int64_t> entitiesByKind;  // every entity list, by the kind stored
  int64_t cutLines = 0;
  int64_t cutArcs = 0;
  // The box of every cut motion (arcs with their bulge); empty when nothing
  // finite would be cut.
  bool hasExtent = false;
  shared::TPoint3D min;
  shared::TPoint3D max;
  std::vector<GroupTool> tools;  // one per group, in list order
};

ToolpathSurvey SurveyToolpath(const objects::TCommonGalaxy& galaxy);

// "line", "arc", ... for a stored kind; "kind N" for a code of no class.
std::string KindName(int32_t kind);

// "flat end mill", "ball-nose", "bull-nose", "tapered", "tapered ball-nose"...
std::string ToolShape(const shared::TToolRecord& tool);

// Width of the tool at its full cutting height, which bounds what it removes.
double ToolWidth(const shared::TToolRecord& tool);

}  // namespace simhost
