// `simhost verify`: the program is cut as `heights` cuts it, then the cut is
// compared with the design part, and the findings are printed worst first
// with their lines, written as JSON with --report, and turned into exit
// status 8 for the kinds that --fail-on names.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exit_status.h"
#include "gcode/gcode_reader.h"
#include "in_process_simulation.h"
#include "motion_lines.h"
#include "output_file.h"
#include "part_comparison.h"
#include "program_input.h"
#include "report.h"
#include "shared/number_text.h"
#include "simulation_check.h"
#include "simulation_commands.h"
#include "verify/deviation.h"
#include "verify/findings_json.h"
#include "verify/part_check.h"
#include "verify/part_mesh.h"

namespace simhost {

namespace {

constexpr Command kCommand = Command::Verify;
// Findings of one kind printed before the rest are summed up in one line.
constexpr size_t kPrintedFindings = 20;

std::string Mm(double value) { return shared::FormatFixed(value, 3); }

std::string Place(const std::string& file, int32_t line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

template <class Finding, class Print>
void PrintSome(const std::vector<Finding>& findings, const char* kind, Print print) {
  for (size_t i = 0; i < findings.size() && i < kPrintedFindings; ++i) print(findings[i]);
  if (findings.size() > kPrintedFindings)
    std::printf("... and %zu more %s, none deeper than the last one above\n",
                findings.size() - kPrintedFindings, kind);
}

void PrintFindings(const std::string& file, const verify::TVerifyFindings& findings) {
  PrintSome(findings.Collisions, "collisions", [&](const verify::TCollisionFinding& c) {
    std::printf("%s: %s collision %s mm at X%s Y%s\n", Place(file, c.Line).c_str(),
                std::string(verify::CollisionKindName(c.Kind)).c_str(), Mm(c.Depth).c_str(),
                Mm(c.X).c_str(), Mm(c.Y).c_str());
  });
  PrintSome(findings.Gouges, "gouges", [&](const verify::TGougeFinding& g) {
    std::printf("%s: gouge %s mm at X%s Y%s (%s mm2)\n", Place(file, g.Line).c_str(),
                Mm(g.Depth).c_str(), Mm(g.X).c_str(), Mm(g.Y).c_str(), Mm(g.Area).c_str());
  });
  if (findings.HasPart) {
    const verify::TExcessFinding& e = findings.Excess;
    if (e.Area > 0) {
      std::printf("%s: excess up to %s mm at X%s Y%s, %s mm3 over %s mm2\n", file.c_str(),
                  Mm(e.Max).c_str(), Mm(e.X).c_str(), Mm(e.Y).c_str(), Mm(e.Volume).c_str(),
                  Mm(e.Area).c_str());
    }
    std::printf("part: %zu gouged lines, excess %s mm2, tolerance %s mm\n", findings.Gouges.size(),
                Mm(findings.Excess.Area).c_str(), Mm(findings.Tolerance).c_str());
  }
  const verify::TAirCutting& air = findings.Air;
  std::printf("air: %lld feed moves cut nothing, %s mm, %s min, %s of the feed time\n",
              (long long)air.Moves, Mm(air.Length).c_str(), Mm(air.Minutes).c_str(),
              (shared::FormatFixed(air.Share * 100, 1) + " %").c_str());
  for (const verify::TToolRemoval& tool : findings.Tools) {
    std::printf("tool %d: removed %s mm3, at most %s mm3/min", int(tool.Tool),
                Mm(tool.Removed).c_str(), Mm(tool.MaxRate).c_str());
    if (tool.MaxRateLine > 0) std::printf(" (%s)", Place(file, tool.MaxRateLine).c_str());
    std::printf("\n");
  }
}

bool WriteReport(OutputFile& output, const std::string& path,
                 const verify::TVerifyFindings& findings, std::string& error) {
  {
    errno = 0;
    std::ofstream out(output.WritePath(), std::ios::binary | std::ios::trunc);
    out << verify::FindingsJson(findings);
    out.close();
    if (!out) {
      error = WriteFailure(path);
      return false;
    }
  }
  return output.Commit(error);
}

// The kinds that --fail-on names and the findings hold, as "gouge, rapid".
std::string FailingKinds(const FailOnKinds& failOn, const verify::TVerifyFindings& findings) {
  bool collision = false, rapid = false;
  for (const verify::TCollisionFinding& c : findings.Collisions)
    (c.Kind == verify::TCollisionKind::Rapid ? rapid : collision) = true;
  std::string kinds;
  auto add = [&](bool named, bool found, const char* name) {
    if (named && found) kinds += (kinds.empty() ? "" : ", ") + std::string(name);
  };
  add(failOn.gouge, !findings.Gouges.empty(), "gouge");
  add(failOn.excess, findings.HasPart && findings.Excess.Area > 0, "excess");
  add(failOn.collision, collision, "collision");
  add(failOn.rapid, rapid, "rapid");
  return kinds;
}

// The line of every sample, written over the record's motions (it is not
// read again), so that no grid of lines is made beside it.
std::span<const int32_t> SampleLinesInPlace(const MotionLines& lines,
                                            simulation::TLineRecord& record) {
  uint32_t* motions = record.MutableMotions();
  const size_t samples = record.Motions().size();
  for (size_t i = 0; i < samples; ++i) {
    motions[i] = motions[i] == simulation::TLineRecord::kUncut
                     ? 0
                     : static_cast<uint32_t>(lines.Line(motions[i]));
  }
  // An int32_t may be read through its unsigned counterpart's storage.
  return {reinterpret_cast<const int32_t*>(motions), samples};
}

}  // namespace

int RunVerify(const SimulationArguments& given) {
  const VerifyArguments& options = given.verify;
  SimulationArguments arguments = given;
  // An unwritable report is found before the cut.
  std::optional<OutputFile> report;
  if (!options.report.empty()) {
    report.emplace(options.report);
    if (!report->Ready()) return Fail(kCommand, kExitBadArguments, report->Failure());
  }
  TemporaryToolpath converted;
  CheckedSimulation checked;
  gcode::TGcodeProgram program;
  if (const int status = PrepareSimulation(kCommand, arguments, converted, checked, &program);
      status != kExitDone)
    return status;
  verify::TPartMesh part;
  if (!options.part.empty()) {
    if (const int status = ReadPart(kCommand, arguments, checked.grid.Cell, part);
        status != kExitDone)
      return status;
  }
  verify::TVerifyFindings findings;
  findings.Cell = checked.grid.Cell;
  findings.Tolerance = ToleranceFor(options, checked.grid.Cell);
  const MotionLines lines(program);
  simulation::TLineRecord record;
  verify::TCutWatch watch(lines.Facts(), options.setup);
  CutRequests requests;
  if (!part.Empty()) requests.lineRecord = &record;
  requests.observer = &watch;
  requests.rapids = lines.Rapids();
  // The rapids that cut are reported once, as rapid collisions.
  std::vector<simulation::TRapidCut> rapidCuts;
  requests.rapidCuts = &rapidCuts;
  const int status = CutPrepared(
      kCommand, arguments, checked, nullptr,
      [&](const simulation::TStock& stock, const std::string&, std::string&) {
        if (!part.Empty())
          verify::CompareWithPart(stock, part, options.partOffset, findings.Tolerance,
                                  SampleLinesInPlace(lines, record), findings);
        return true;
      },
      requests);
  if (status != kExitDone) return status;
  watch.Report(findings, rapidCuts);
  PrintFindings(given.toolpath, findings);
  std::string error;
  if (report && !WriteReport(*report, options.report, findings, error))
    return Fail(kCommand, kExitBadArguments, error);
  const std::string failing = FailingKinds(options.failOn, findings);
  if (!failing.empty())
    return Fail(kCommand, kExitFindings, "found " + failing + ", which --fail-on names");
  return kExitDone;
}

}  // namespace simhost
