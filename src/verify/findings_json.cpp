#include "verify/findings_json.h"

#include <nlohmann/json.hpp>

namespace verify {

std::string_view CollisionKindName(TCollisionKind kind) {
  switch (kind) {
    case TCollisionKind::Shank:
      return "shank";
    case TCollisionKind::Holder:
      return "holder";
    case TCollisionKind::Fixture:
      return "fixture";
    case TCollisionKind::Rapid:
      return "rapid";
  }
  return "rapid";
}

std::string FindingsJson(const TVerifyFindings& findings) {
  using nlohmann::ordered_json;
  ordered_json report;
  report["units"] = "mm";
  report["cell"] = findings.Cell;
  report["tolerance"] = findings.Tolerance;
  ordered_json gouges = ordered_json::array();
  for (const TGougeFinding& gouge : findings.Gouges) {
    gouges.push_back({{"line", gouge.Line},
                      {"depth", gouge.Depth},
                      {"x", gouge.X},
                      {"y", gouge.Y},
                      {"area", gouge.Area}});
  }
  report["gouges"] = std::move(gouges);
  if (findings.HasPart) {
    const TExcessFinding& excess = findings.Excess;
    report["excess"] = {{"max", excess.Max},
                        {"x", excess.X},
                        {"y", excess.Y},
                        {"volume", excess.Volume},
                        {"area", excess.Area}};
  } else {
    report["excess"] = nullptr;
  }
  ordered_json collisions = ordered_json::array();
  for (const TCollisionFinding& collision : findings.Collisions) {
    collisions.push_back({{"line", collision.Line},
                          {"kind", std::string(CollisionKindName(collision.Kind))},
                          {"depth", collision.Depth},
                          {"x", collision.X},
                          {"y", collision.Y}});
  }
  report["collisions"] = std::move(collisions);
  const TAirCutting& air = findings.Air;
  report["air"] = {
      {"moves", air.Moves}, {"length", air.Length}, {"minutes", air.Minutes}, {"share", air.Share}};
  ordered_json tools = ordered_json::array();
  for (const TToolRemoval& tool : findings.Tools) {
    tools.push_back({{"tool", tool.Tool},
                     {"removed", tool.Removed},
                     {"max_rate", tool.MaxRate},
                     {"max_rate_line", tool.MaxRateLine}});
  }
  report["tools"] = std::move(tools);
  return report.dump(2) + "\n";
}

}  // namespace verify
