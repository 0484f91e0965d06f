#include "rapid_warnings.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/gl_seam.h"
#include "program_units.h"

namespace simhost {

namespace {

int32_t LineOf(const std::vector<gcode::TEntityOrigin>& origins, int64_t motion) {
  return motion >= 0 && size_t(motion) < origins.size() ? origins[size_t(motion)].Line : 0;
}

}  // namespace

std::vector<bool> RapidRecord(const std::vector<gcode::TEntityOrigin>& origins) {
  std::vector<bool> rapids(origins.size());
  for (size_t n = 0; n < origins.size(); ++n) rapids[n] = origins[n].Rapid;
  return rapids;
}

std::vector<std::string> RapidWarnings(const std::string& path,
                                       const std::vector<gcode::TEntityOrigin>& origins,
                                       const std::vector<simulation::TRapidCut>& cuts,
                                       gcode::TLengthUnits units) {
  std::vector<std::string> lines;
  lines.reserve(cuts.size());
  for (const simulation::TRapidCut& cut : cuts) {
    lines.push_back(path + ":" + std::to_string(LineOf(origins, cut.Motion)) +
                    ": warning: rapid move (G0) cuts " + LengthText(cut.Depth, units) +
                    " deep into the stock");
  }
  return lines;
}

void PrintRapidWarnings(const std::string& path, const std::vector<gcode::TEntityOrigin>& origins,
                        const std::vector<simulation::TRapidCut>& cuts, gcode::TLengthUnits units,
                        WarningsShown shown) {
  const std::vector<std::string> lines = RapidWarnings(path, origins, cuts, units);
  const size_t printed =
      shown == WarningsShown::All ? lines.size() : std::min(lines.size(), kShownWarnings);
  for (size_t n = 0; n < printed; ++n) std::fprintf(stderr, "%s\n", lines[n].c_str());
  if (printed == lines.size()) return;
  const simulation::TRapidCut* deepest = nullptr;
  for (size_t n = printed; n < cuts.size(); ++n) {
    if (deepest == nullptr || cuts[n].Depth > deepest->Depth) deepest = &cuts[n];
  }
  const size_t more = lines.size() - printed;
  std::fprintf(
      stderr,
      "%s: warning: %zu more rapid move%s (G0) cut into the stock, the deepest %s at %s:%d; "
      "--warnings all lists every one\n",
      path.c_str(), more, more == 1 ? "" : "s", LengthText(deepest->Depth, units).c_str(),
      path.c_str(), int(LineOf(origins, deepest->Motion)));
}

std::vector<simulation::TRapidCut> FindRapidCuts(const objects::TCommonGalaxy& galaxy,
                                                 const std::vector<gcode::TEntityOrigin>& origins,
                                                 const simulation::TSimulationRequest& request,
                                                 simulation::TSimulationProgress& progress) {
  simulation::TRapidCheck check(request.StockMax.z);
  simulation::TRunOptions options;
  options.Observer = &check;
  options.Rapids = RapidRecord(origins);
  options.Drawing = simulation::TDrawing::Skip;
  platform::gl::GlDiscarder noContext;
  simulation::RunSimulation(galaxy, request, progress, options);
  return check.Cuts();
}

}  // namespace simhost
