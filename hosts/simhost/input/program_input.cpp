#include "program_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "exit_status.h"
#include "gcode/program_summary.h"
#include "gcode/tool_table.h"
#include "geometry/objects/stream_writer.h"
#include "program_file.h"
#include "output_file.h"
#include "program_units.h"
#include "report.h"
#include "shared/number_text.h"
#include "shared/numerics.h"
#include "stock_warning.h"
#include "subroutine_folder.h"

namespace simhost {

namespace {

constexpr size_t kSniffBytes = 4096;
// Programs larger than this are refused rather than read into memory.
constexpr std::uintmax_t kMaxProgramBytes = std::uintmax_t(1) << 30;

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code failure;
  const std::uintmax_t size = std::filesystem::file_size(path, failure);
  if (failure) {
    error = "cannot read " + path + ": " + failure.message();
    return false;
  }
  if (size > kMaxProgramBytes) {
    error = path + " is too large for a G-code program";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The shapes of --tool and the tools file, each tagged with the units it
// is read in (none: the program's).
bool ReadToolChoices(const SimulationArguments& arguments, gcode::TToolChoices& choices,
                     std::string& error) {
  for (const std::string& toolText : arguments.tools) {
    int32_t number = -1;
    gcode::TToolShape shape;
    std::string why;
    if (!gcode::ParseToolText(toolText, number, shape, why)) {
      error = "--tool " + toolText + ": " + why;
      return false;
    }
    shape.Units = arguments.units;
    if (number < 0) {
      choices.ForEvery = shape;
    } else {
      choices.ByNumber[number] = shape;
    }
  }
  if (!arguments.toolsFile.empty()) {
    std::string text, why;
    if (!ReadWholeFile(arguments.toolsFile, text, why)) {
      error = "--tools: " + why;
      return false;
    }
    if (!gcode::ParseToolTable(text, arguments.toolUnits, choices.FromFile, why)) {
      error = "--tools " + arguments.toolsFile + ":" + why;
      return false;
    }
    for (auto& [number, shape] : choices.FromFile) {
      if (!shape.Units) shape.Units = arguments.units;
    }
  }
  return true;
}

}  // namespace

double LargestToolRadius(const gcode::TGcodeProgram& program) {
  double radius = 0;
  for (const gcode::TResolvedTool& tool : program.Tools)
    radius = std::max(radius, tool.Shape.WidestRadius());
  return radius;
}

InputKind DetectInput(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return InputKind::Unreadable;
  char buffer[kSniffBytes];
  in.read(buffer, sizeof buffer);
  const std::streamsize count = in.gcount();
  if (count == 0) return InputKind::Stream;  // the loader reports an empty file
  for (std::streamsize i = 0; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(buffer[i]);
    const bool blank = c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    if (c < 0x20 && !blank) return InputKind::Stream;
    if (c == 0x7f) return InputKind::Stream;
  }
  return InputKind::Program;
}

int ReadProgram(Command command, const SimulationArguments& arguments,
                gcode::TGcodeProgram& program, ProgramWarnings warnings) {
  gcode::TToolChoices choices;
  std::string error;
  if (!ReadToolChoices(arguments, choices, error)) return Fail(command, kExitBadArguments, error);
  const std::string& path = arguments.toolpath;
  const std::unique_ptr<ProgramFile> text = ProgramFile::Open(path, kMaxProgramBytes, error);
  if (!text) return Fail(command, kExitNoFile, error);
  // A subroutine the program calls without defining is looked for beside it.
  std::error_code failure;
  std::filesystem::path folder = std::filesystem::absolute(path, failure).parent_path();
  if (failure) folder = std::filesystem::path(path).parent_path();
  SubroutineFolder subroutines(folder, kMaxProgramBytes);
  program = gcode::ReadGcodeProgram(*text, choices, {}, {}, &subroutines);
  for (const gcode::TGcodeDiagnostic& diagnostic : program.Diagnostics) {
    if (diagnostic.Severity != gcode::TSeverity::Error && warnings == ProgramWarnings::Keep)
      continue;
    std::fprintf(stderr, "%s\n", gcode::FormatDiagnostic(path, diagnostic).c_str());
  }
  return program.Failed ? kExitProgramError : kExitDone;
}

bool TemporaryToolpath::Write(const objects::TCommonGalaxy& galaxy, std::string& error) {
  std::error_code failure;
  std::string folder = std::filesystem::temp_directory_path(failure).string();
  if (failure) folder = "/tmp";
  if (!file_.Create(folder, TemporaryName::Plain, error)) {
    error = "cannot create a temporary file in " + folder + ": " + error;
    return false;
  }
  errno = 0;
  if (!objects::WriteToolpath(file_.Path(), galaxy)) {
    error = WriteFailure("the converted toolpath to " + file_.Path());
    return false;
  }
  return true;
}

void CountsForCell(double cell, simulation::TSimulationRequest& request) {
  const double extX = std::fabs(request.StockMax.x - request.StockMin.x);
  const double extY = std::fabs(request.StockMax.y - request.StockMin.y);
  const double longer = std::max(extX, extY);
  // A stock beyond the range of a double once in millimetres has no extent
  // that is a number: one cell, which the grid's own check then refuses.
  const int32_t count = std::max(shared::RoundToInt32(2 * longer / cell), 1);
  if (extX > extY) {
    request.CountX = count;
    request.CountY = count - 1;  // smaller, so that X governs
  } else {
    request.CountX = count;
    request.CountY = count;  // Y governs a tie
  }
}

int PrepareToolpath(Command command, SimulationArguments& arguments, TemporaryToolpath& temporary,
                    gcode::TGcodeProgram* keep) {
  const InputKind kind = DetectInput(arguments.toolpath);
  // A file that cannot be read is reported by the stream's own checks.
  if (kind != InputKind::Program) {
    if (!arguments.tools.empty() || !arguments.toolsFile.empty() || arguments.autoStock ||
        arguments.units || arguments.toolUnits)
      return Fail(command, kExitBadArguments,
                  "--tool, --tools, --units, --tool-units and --stock auto apply to G-code "
                  "programs only, and " +
                      arguments.toolpath + " is a toolpath stream");
    if (arguments.cell > 0) CountsForCell(arguments.cell, arguments.request);
    return kExitDone;
  }
  gcode::TGcodeProgram program;
  const std::string path = arguments.toolpath;
  if (const int status = ReadProgram(command, arguments, program, ProgramWarnings::Print);
      status != kExitDone)
    return status;
  if (!program.Galaxy) return Fail(command, kExitNothingToSimulate, path + " has no motion to cut");
  const gcode::TLengthUnits units = OptionUnits(arguments, program);
  StockToMillimetres(units, arguments);
  if (arguments.autoStock) {
    gcode::TBox3D box;
    if (!gcode::AutoStockBox(program.Motions, LargestToolRadius(program), box))
      return Fail(command, kExitNothingToSimulate, path + " cuts nothing to size a stock by");
    arguments.request.StockMin = {box.Min.x, box.Min.y, box.Min.z};
    arguments.request.StockMax = {box.Max.x, box.Max.y, box.Max.z};
    std::fprintf(stderr, "simhost %s: --stock auto: %s,%s,%s,%s,%s,%s %s\n",
                 std::string(InfoOf(command).name).c_str(), LengthNumber(box.Min.x, units).c_str(),
                 LengthNumber(box.Min.y, units).c_str(), LengthNumber(box.Min.z, units).c_str(),
                 LengthNumber(box.Max.x, units).c_str(), LengthNumber(box.Max.y, units).c_str(),
                 LengthNumber(box.Max.z, units).c_str(),
                 std::string(gcode::UnitName(units)).c_str());
  } else if (const std::optional<std::string> warning =
                 ImplausibleStock(program, arguments.request, units)) {
    Warn(command, *warning);
  }
  if (arguments.cell > 0) CountsForCell(arguments.cell, arguments.request);
  std::string error;
  if (!temporary.Write(*program.Galaxy, error)) return Fail(command, kExitBadArguments, error);
  arguments.toolpath = temporary.Path();
  // The stream now holds the galaxy; what is kept of the program is its
  // motions and their lines.
  program.Galaxy.reset();
  if (keep == nullptr) {
    temporary.SetProgram(path, std::move(program.Origins), units);
  } else {
    temporary.SetProgram(path, program.Origins, units);
    *keep = std::move(program);
  }
  return kExitDone;
}

}  // namespace simhost
