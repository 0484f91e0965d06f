// `simhost describe FILE`: for a G-code program first its summary
// (program_description.h); then "result: " and the loader's result,
// "entities: " and the galaxy's entity count, then in aligned columns the
// extents of the motions that would be cut, the counts by kind and the
// tools of the groups, and with --entities last the galaxy's own
// description of every entity.
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "exit_status.h"
#include "geometry/objects/stream_loader.h"
#include "program_description.h"
#include "program_input.h"
#include "report.h"
#include "simulation_commands.h"
#include "text_table.h"
#include "toolpath_file.h"
#include "toolpath_survey.h"

namespace simhost {

namespace {

std::string RangeText(double low, double high) {
  return NumberText(low) + " .. " + NumberText(high) + " mm";
}

std::vector<TextRow> Counts(const ToolpathSurvey& survey) {
  std::vector<TextRow> rows;
  if (survey.hasExtent) {
    rows.push_back({"x extent", RangeText(survey.min.x, survey.max.x)});
    rows.push_back({"y extent", RangeText(survey.min.y, survey.max.y)});
    rows.push_back({"z extent", RangeText(survey.min.z, survey.max.z)});
  } else {
    rows.push_back({"extent", "none (no motion to cut)"});
  }
  rows.push_back({"groups", std::to_string(survey.groups)});
  rows.push_back({"chains", std::to_string(survey.chains)});
  for (const auto& [kind, count] : survey.entitiesByKind)
    rows.push_back({KindName(kind) + " entities", std::to_string(count)});
  rows.push_back({"lines to cut", std::to_string(survey.cutLines)});
  rows.push_back({"arcs to cut", std::to_string(survey.cutArcs)});
  return rows;
}

std::vector<TextRow> Tools(const ToolpathSurvey& survey) {
  std::vector<TextRow> rows{{"group", "tool", "D mm", "C mm", "A deg", "H mm", "flutes", "label"}};
  for (const GroupTool& groupTool : survey.tools) {
    const shared::TToolRecord& tool = groupTool.tool;
    std::string label(tool.Label, strnlen(tool.Label, sizeof tool.Label));
    rows.push_back({groupTool.group, ToolShape(tool), NumberText(tool.D), NumberText(tool.C),
                    NumberText(tool.A), NumberText(tool.H), std::to_string(tool.Flutes), label});
  }
  return rows;
}

void PrintGalaxy(objects::TCommonGalaxy& galaxy, int32_t result, bool entities) {
  const ToolpathSurvey survey = SurveyToolpath(galaxy);
  std::cout << "result: " << std::to_string(result) << '\n';
  std::cout << "entities: " << std::to_string(galaxy.CountEntities()) << '\n';
  std::cout << '\n' << AlignedColumns(Counts(survey));
  if (!survey.tools.empty()) std::cout << '\n' << AlignedColumns(Tools(survey));
  if (entities) {
    std::cout << '\n';
    galaxy.PrintDescription();
  }
  std::cout.flush();
}

// A G-code program: what it does, then its galaxy described as a loaded
// stream's would be.
int DescribeProgram(const SimulationArguments& arguments) {
  constexpr Command kCommand = Command::Describe;
  gcode::TGcodeProgram program;
  // The warnings are listed with the description.
  if (const int status = ReadProgram(kCommand, arguments, program, ProgramWarnings::Keep);
      status != kExitDone)
    return status;
  if (!program.Galaxy)
    return Fail(kCommand, kExitNothingToSimulate, arguments.toolpath + " has no motion");
  PrintProgramDescription(arguments, program);
  std::cout << '\n';
  PrintGalaxy(*program.Galaxy, objects::kLoadSucceeded, arguments.entities);
  return kExitDone;
}

}  // namespace

int RunDescribe(const SimulationArguments& arguments) {
  constexpr Command kCommand = Command::Describe;
  const std::string& path = arguments.toolpath;
  if (DetectInput(path) == InputKind::Program) return DescribeProgram(arguments);
  if (!arguments.tools.empty() || !arguments.toolsFile.empty())
    return Fail(kCommand, kExitBadArguments, "--tool and --tools apply to G-code programs only");
  if (arguments.units || arguments.toolUnits)
    return Fail(kCommand, kExitBadArguments,
                "--units and --tool-units apply to G-code programs only");
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  int32_t result = objects::kLoadFailed;
  if (const int status = LoadToolpathFile(kCommand, path, galaxy, result); status != kExitDone)
    return status;
  PrintGalaxy(*galaxy, result, arguments.entities);
  if (result != objects::kLoadSucceeded) return FailNothingToCut(kCommand, path, galaxy.get());
  return kExitDone;
}

}  // namespace simhost
