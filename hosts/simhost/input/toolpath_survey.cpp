#include "toolpath_survey.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "geometry/kernel/arc_approximation.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/chain.h"
#include "geometry/objects/group.h"
#include "geometry/objects/line.h"
#include "simulation/tool_geometry.h"

namespace simhost {

namespace {

using shared::TPoint3F;

// Chord tolerance for the extent of an arc: far below any grid cell.
constexpr double kExtentChordTolerance = 1e-4;

class Surveyor final : public kernel::TLineSink {
 public:
  explicit Surveyor(ToolpathSurvey& survey) : survey_(survey) {}

  void WalkChain(const objects::TCommonChain& chain) {
    ++survey_.chains;
    for (int32_t i = 0; i < chain.SubChains.Count(); ++i) {
      if (const objects::TCommonChain* sub = chain.SubChain(i)) WalkChain(*sub);
    }
    CountList(chain.Entities, Cut::Yes);
    CountList(chain.LeadIn, Cut::No);
    CountList(chain.LeadOut, Cut::No);
  }

  void AppendLine(const TPoint3F& from, const TPoint3F& to) override {
    Include(from);
    Include(to);
  }

 private:
  enum class Cut { No, Yes };

  void CountList(const shared::TExList& list, Cut cut) {
    for (int32_t i = 0; i < list.Count(); ++i) {
      objects::TCommonGraphObj* entity = objects::TCommonChain::EntityAt(list, i);
      if (entity == nullptr) continue;
      ++survey_.entitiesByKind[entity->Kind];
      if (cut == Cut::Yes) CutEntity(*entity);
    }
  }

  // The same choice of motions as the simulation driver makes: the object's
  // class decides, never the kind field read with it, and the five-axis line
  // (a line by derivation) is not cut.
  void CutEntity(objects::TCommonGraphObj& entity) {
    if (typeid(entity) == typeid(objects::TCommonLine)) {
      ++survey_.cutLines;
      TPoint3F s, e;
      entity.GetStartPoint(s);
      entity.GetEndPoint(e);
      if (Finite(s) && Finite(e)) {
        Include(s);
        Include(e);
      }
    } else if (typeid(entity) == typeid(objects::TCommonArc)) {
      const auto& arc = static_cast<const objects::TCommonArc&>(entity);
      ++survey_.cutArcs;
      const TPoint3F s = arc.StartPoint, e = arc.EndPoint;
      if (Finite(s) && Finite(e) && std::isfinite(arc.Bulge))
        kernel::AddBulgeSegment(*this, s.x, s.y, e.x, e.y, s.z, arc.Bulge, 0,
                                kExtentChordTolerance);
    }
  }

  static bool Finite(const TPoint3F& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }

  void Include(const TPoint3F& p) {
    if (!survey_.hasExtent) {
      survey_.min = survey_.max = {p.x, p.y, p.z};
      survey_.hasExtent = true;
      return;
    }
    survey_.min = {std::min<double>(survey_.min.x, p.x), std::min<double>(survey_.min.y, p.y),
                   std::min<double>(survey_.min.z, p.z)};
    survey_.max = {std::max<double>(survey_.max.x, p.x), std::max<double>(survey_.max.y, p.y),
                   std::max<double>(survey_.max.z, p.z)};
  }

  ToolpathSurvey& survey_;
};

}  // namespace

ToolpathSurvey SurveyToolpath(const objects::TCommonGalaxy& galaxy) {
  ToolpathSurvey survey;
  Surveyor surveyor(survey);
  for (int32_t i = 0; i < galaxy.Groups.Count(); ++i) {
    const objects::TCommonGroup* group = galaxy.Group(i);
    if (group == nullptr) continue;
    ++survey.groups;
    survey.tools.push_back({group->Name, group->Tool});
    surveyor.WalkChain(*group->RootChain);
  }
  return survey;
}

std::string KindName(int32_t kind) {
  switch (kind) {
    case objects::kKindArc:
      return "arc";
    case objects::kKindCircle:
      return "circle";
    case objects::kKindLine:
      return "line";
    case objects::kKindPoint:
      return "point";
    case objects::kKindSpline:
      return "spline";
    case objects::kKind5XLine:
      return "five-axis line";
    default:
      return "kind " + std::to_string(kind);
  }
}

std::string ToolShape(const shared::TToolRecord& record) {
  const simulation::TToolGeometry tool = simulation::TToolGeometry::FromRecord(record);
  const bool tapered = tool.Angle > 0;
  std::string corner;
  if (tool.CornerRadius > 0) corner = tool.IsBall() ? "ball-nose" : "bull-nose";
  if (tapered)
    return corner.empty() ? (tool.Diameter > 0 ? "tapered" : "V-shaped") : "tapered " + corner;
  return corner.empty() ? "flat end mill" : corner;
}

double ToolWidth(const shared::TToolRecord& record) {
  const simulation::TToolGeometry tool = simulation::TToolGeometry::FromRecord(record);
  return 2 * tool.MaxRadius();
}

}  // namespace simhost
