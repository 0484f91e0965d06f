#include "simulation_arguments.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/ascii_case.h"
#include "simulation/simplified_stock_mesh.h"

namespace simhost {

namespace {

bool ParseNumber(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
         std::isfinite(value);
}

bool ParseInteger(std::string_view text, int32_t& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Splits at the separator, of either case when it is a letter.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (platform::SameNameIgnoringCase(text.substr(i, 1), std::string_view(&separator, 1))) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

bool ApplyStock(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (platform::SameNameIgnoringCase(text, "auto")) {
    arguments.autoStock = true;
    return true;
  }
  const auto parts = SplitAt(text, ',');
  double v[6];
  bool valid = parts.size() == 6;
  for (int i = 0; valid && i < 6; ++i) valid = ParseNumber(parts[i], v[i]);
  if (!valid) {
    error =
        "--stock takes six finite numbers X0,Y0,Z0,X1,Y1,Z1 (lower corner, then upper corner) or "
        "auto, not \"" +
        std::string(text) + "\"";
    return false;
  }
  arguments.request.StockMin = {v[0], v[1], v[2]};
  arguments.request.StockMax = {v[3], v[4], v[5]};
  return true;
}

bool ApplyCount(std::string_view text, SimulationArguments& arguments, std::string& error) {
  const auto parts = SplitAt(text, ',');
  auto& request = arguments.request;
  const bool valid = parts.size() <= 2 && ParseInteger(parts[0], request.CountX) &&
                     (parts.size() == 1 || ParseInteger(parts[1], request.CountY));
  if (!valid) {
    error = "--count takes one or two whole numbers CX[,CY], not \"" + std::string(text) + "\"";
    return false;
  }
  if (parts.size() == 1) request.CountY = request.CountX;
  arguments.countGiven = true;
  return true;
}

bool ApplyCell(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (!ParseNumber(text, arguments.cell) || !(arguments.cell > 0)) {
    error = "--cell takes a grid spacing above 0, not \"" + std::string(text) + "\"";
    return false;
  }
  return true;
}

bool ApplyTool(std::string_view text, SimulationArguments& arguments, std::string&) {
  arguments.tools.emplace_back(text);  // checked with the program
  return true;
}

bool ApplyTools(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (text.empty()) {
    error = "--tools takes the name of a tools file";
    return false;
  }
  arguments.toolsFile = text;
  return true;
}

bool ApplyRapidRate(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (!ParseNumber(text, arguments.rapidRate) || !(arguments.rapidRate > 0)) {
    error = "--rapid-rate takes a speed in mm/min above 0, not \"" + std::string(text) + "\"";
    return false;
  }
  return true;
}

bool ParseUnits(std::string_view text, std::optional<gcode::TLengthUnits>& units) {
  if (platform::SameNameIgnoringCase(text, "mm")) {
    units = gcode::TLengthUnits::Millimetre;
  } else if (platform::SameNameIgnoringCase(text, "inch") ||
             platform::SameNameIgnoringCase(text, "in")) {
    units = gcode::TLengthUnits::Inch;
  } else {
    return false;
  }
  return true;
}

bool ApplyUnits(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (ParseUnits(text, arguments.units)) return true;
  error = "--units takes mm or inch, not \"" + std::string(text) + "\"";
  return false;
}

bool ApplyToolUnits(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (ParseUnits(text, arguments.toolUnits)) return true;
  error = "--tool-units takes mm or inch, not \"" + std::string(text) + "\"";
  return false;
}

bool ApplyEntities(std::string_view, SimulationArguments& arguments, std::string&) {
  arguments.entities = true;
  return true;
}

bool ApplyOutput(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (text.empty()) {
    error = "-o takes the name of the file to write";
    return false;
  }
  arguments.output = text;
  return true;
}

constexpr int32_t kMinPictureSide = 16;
constexpr int32_t kMaxPictureSide = 8192;

bool ApplySize(std::string_view text, SimulationArguments& arguments, std::string& error) {
  const auto parts = SplitAt(text, 'x');
  int32_t width = 0, height = 0;
  if (parts.size() != 2 || !ParseInteger(parts[0], width) || !ParseInteger(parts[1], height) ||
      width < kMinPictureSide || height < kMinPictureSide || width > kMaxPictureSide ||
      height > kMaxPictureSide) {
    error = "--size takes WxH, each from 16 to 8192 pixels, not \"" + std::string(text) + "\"";
    return false;
  }
  arguments.width = width;
  arguments.height = height;
  return true;
}

bool ApplyView(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (ParseView(text, arguments.view)) return true;
  error = "--view takes top, front, right or iso, not \"" + std::string(text) + "\"";
  return false;
}

bool ApplyAxes(std::string_view, SimulationArguments& arguments, std::string&) {
  arguments.axes = true;
  return true;
}

bool ApplyWarnings(std::string_view value, SimulationArguments& arguments, std::string& error) {
  if (platform::SameNameIgnoringCase(value, "all")) {
    arguments.warnings = WarningsShown::All;
  } else if (platform::SameNameIgnoringCase(value, "first")) {
    arguments.warnings = WarningsShown::First;
  } else {
    error = "first or all";
    return false;
  }
  return true;
}

bool ApplyAscii(std::string_view, SimulationArguments& arguments, std::string&) {
  arguments.asciiStl = true;
  return true;
}

bool ApplyMeshTolerance(std::string_view text, SimulationArguments& arguments, std::string& error) {
  constexpr double kLeast = simulation::TSimplifiedStockMesh::kMinTolerance;
  if (!ParseNumber(text, arguments.meshTolerance) || !(arguments.meshTolerance >= kLeast) ||
      !std::isfinite(arguments.meshTolerance)) {
    error =
        "--tolerance takes a distance in mm of at least 0.0001, not \"" + std::string(text) + "\"";
    return false;
  }
  return true;
}

bool ApplyScreenshot(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (text.empty()) {
    error = "--screenshot takes the folder to save the views in";
    return false;
  }
  arguments.screenshotDir = text;
  return true;
}

bool ApplyAt(std::string_view text, SimulationArguments& arguments, std::string& error) {
  constexpr std::string_view kLine = "line:", kFinding = "finding:";
  double percent = 0;
  int32_t line = 0;
  if (text.size() > kLine.size() &&
      platform::SameNameIgnoringCase(text.substr(0, kLine.size()), kLine) &&
      ParseInteger(text.substr(kLine.size()), line) && line >= 1) {
    arguments.atLine = line;
    return true;
  }
  if (text.size() > kFinding.size() &&
      platform::SameNameIgnoringCase(text.substr(0, kFinding.size()), kFinding) &&
      ParseInteger(text.substr(kFinding.size()), line) && line >= 1) {
    arguments.atFinding = line;
    return true;
  }
  if (!text.empty() && text.back() == '%' &&
      ParseNumber(text.substr(0, text.size() - 1), percent) && percent >= 0 && percent <= 100) {
    arguments.atFraction = percent / 100;
    return true;
  }
  error =
      "--at takes a share of the run time from 0% to 100%, line:N (a program line from 1) or "
      "finding:N (the findings listed, from 1), not "
      "\"" +
      std::string(text) + "\"";
  return false;
}

bool ApplyBenchmark(std::string_view text, SimulationArguments& arguments, std::string& error) {
  // At most an hour: a measurement, not a way to keep the window open.
  constexpr double kLongestBenchmark = 3600;
  if (!ParseNumber(text, arguments.benchmarkSeconds) || !(arguments.benchmarkSeconds > 0) ||
      arguments.benchmarkSeconds > kLongestBenchmark) {
    error =
        "--benchmark takes the seconds to orbit the view for, above 0 and at most 3600, not \"" +
        std::string(text) + "\"";
    return false;
  }
  return true;
}

bool HasPngExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return false;
  return platform::SameNameIgnoringCase(path.substr(dot), ".png");
}

bool ApplyLines(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (text.empty()) {
    error = "--lines takes the name of the line record's file to write";
    return false;
  }
  arguments.linesOutput = text;
  return true;
}

bool ApplyPart(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (text.empty()) {
    error = "--part takes the name of the design model (STEP, IGES, STL, OBJ or glTF)";
    return false;
  }
  arguments.verify.part = text;
  return true;
}

bool ApplyPartOffset(std::string_view text, SimulationArguments& arguments, std::string& error) {
  return ParsePartOffset(text, arguments.verify.partOffset, error);
}

bool ApplyTolerance(std::string_view text, SimulationArguments& arguments, std::string& error) {
  return ParseTolerance(text, arguments.verify.tolerance, error);
}

bool ApplyHolder(std::string_view text, SimulationArguments& arguments, std::string& error) {
  return ParseHolder(text, arguments.verify.setup, error);
}

bool ApplyFixture(std::string_view text, SimulationArguments& arguments, std::string& error) {
  return ParseFixture(text, arguments.verify.setup, error);
}

bool ApplyReport(std::string_view text, SimulationArguments& arguments, std::string& error) {
  if (text.empty()) {
    error = "--report takes the name of the JSON file to write";
    return false;
  }
  arguments.verify.report = text;
  return true;
}

bool ApplyFailOn(std::string_view text, SimulationArguments& arguments, std::string& error) {
  return ParseFailOn(text, arguments.verify.failOn, error);
}

constexpr CommandSet kSimulating{Command::Render, Command::Heights, Command::Stl, Command::View,
                                 Command::Verify};
constexpr CommandSet kWriting{Command::Render, Command::Heights, Command::Stl, Command::Gcode};
constexpr CommandSet kReadingPrograms{Command::Render, Command::Heights,  Command::Stl,
                                      Command::View,   Command::Describe, Command::Gcode,
                                      Command::Verify};
constexpr CommandSet kComparing{Command::Render, Command::View, Command::Verify};
// The machine around the cut, whose collisions verify reports and view marks.
constexpr CommandSet kColliding{Command::View, Command::Verify};

constexpr OptionInfo kOptions[] = {
    {"--stock", "X0,Y0,Z0,X1,Y1,Z1|auto",
     "the raw stock: lower corner (Z0 its floor), upper corner (Z1 its top), in mm (for a G-code "
     "program "
     "in its units, see --units); auto sizes it from a G-code program's cuts",
     kSimulating, kSimulating, ApplyStock},
    {"--count",
     "CX[,CY]",
     "samples requested across the stock; the larger count governs, CY defaults to CX",
     kSimulating,
     {},
     ApplyCount},
    {"--cell",
     "SIZE",
     "grid spacing in place of --count, in the units of --stock",
     kSimulating,
     {},
     ApplyCell},
    {"-o", "OUT", "the file to write; left as it was when the run fails", kWriting, kWriting,
     ApplyOutput},
    {"--tool",
     "[N:]D=..,C=..[,A=..][,H=..]",
     "a G-code program's tool N (every tool without N:): diameter at the tip, corner radius, flank "
     "angle in "
     "degrees, cutting height; D=0 with A is a sharp V bit; numbers or fractions (D=1/4)",
     kReadingPrograms,
     {},
     ApplyTool},
    {"--tools",
     "FILE",
     "a G-code program's tools: \"N: D=..,C=..\" lines or a LinuxCNC tool table (docs/gcode.md)",
     kReadingPrograms,
     {},
     ApplyTools},
    {"--units",
     "mm|inch",
     "the units of --stock, --cell, --tool and --tools for a G-code program; default the program's "
     "own "
     "(inches after G20, so a G20 program's options are in inches unless --units mm)",
     kReadingPrograms,
     {},
     ApplyUnits},
    {"--tool-units",
     "mm|inch",
     "the units of the --tools file; default mm for a LinuxCNC tool table, else those of --units",
     kReadingPrograms,
     {},
     ApplyToolUnits},
    {"--entities",
     "",
     "describe: list every entity of the galaxy after the summary",
     {Command::Describe},
     {},
     ApplyEntities},
    {"--rapid-rate",
     "MM_PER_MIN",
     "rapid speed for a G-code program's run time (default 5000)",
     {Command::Describe},
     {},
     ApplyRapidRate},
    {"--size",
     "WxH",
     "picture or window size in pixels, 16 to 8192 each (default 1024x768)",
     {Command::Render, Command::View},
     {},
     ApplySize},
    {"--view",
     "top|front|right|iso",
     "camera: from above, from -y, from +x, or oblique (default)",
     {Command::Render},
     {},
     ApplyView},
    {"--axes", "", "draw the x, y and z axes with a scale bar", {Command::Render}, {}, ApplyAxes},
    {"--ascii", "", "text STL instead of binary", {Command::Stl}, {}, ApplyAscii},
    {"--warnings",
     "first|all",
     "rapids that cut into the stock: the first 20 and a line on the rest (default), or every one",
     kSimulating,
     {},
     ApplyWarnings},
    {"--tolerance",
     "MM",
     "simplify the mesh: every sample stays within MM of it, still closed (default: exact, two "
     "triangles per cell)",
     {Command::Stl},
     {},
     ApplyMeshTolerance},
    {"--screenshot",
     "DIR",
     "save top.png, front.png, right.png and iso.png of the window, then exit",
     {Command::View},
     {},
     ApplyScreenshot},
    {"--lines",
     "OUT.bin",
     "also write the line that left each sample: int32 CellsX, CellsY, float64 Cell, then an int32 "
     "line per "
     "sample (0 uncut)",
     {Command::Heights},
     {},
     ApplyLines},
    {"--part",
     "MODEL",
     "the designed part (STEP, IGES, STL, OBJ, glTF) to compare the cut with",
     kComparing,
     {},
     ApplyPart},
    {"--part-offset",
     "X,Y,Z",
     "where the part's origin lies in program coordinates (default 0,0,0)",
     kComparing,
     {},
     ApplyPartOffset},
    {"--tolerance",
     "MM",
     "deviation from the part that still counts as right (default max(0.01, half a cell))",
     kComparing,
     {},
     ApplyTolerance},
    {"--holder",
     "D=..,L=..[;D=..,L=..]",
     "the tool holder: rings of diameter D from L above the tip upward",
     kColliding,
     {},
     ApplyHolder},
    {"--fixture",
     "X0,Y0,Z0,X1,Y1,Z1",
     "a box that nothing may touch; repeat for more",
     kColliding,
     {},
     ApplyFixture},
    {"--report", "OUT.json", "write the findings as JSON", {Command::Verify}, {}, ApplyReport},
    {"--fail-on",
     "KINDS",
     "exit 8 when a finding of these kinds exists: gouge,excess,collision,rapid",
     {Command::Verify},
     {},
     ApplyFailOn},
    {"--at",
     "P%|line:N|finding:N",
     "open at that share of the run time, when that program line is done, or at that finding",
     {Command::View},
     {},
     ApplyAt},
    {"--benchmark",
     "SECONDS",
     "orbit the view that long, print \"frames: N, seconds: S, fps: F\", then exit",
     {Command::View},
     {},
     ApplyBenchmark},
};

// The option of that name that the command accepts; else the first of that
// name, or null. One name may mean different things to different commands
// (--tolerance).
const OptionInfo* FindOption(std::string_view name, Command command) {
  const OptionInfo* found = nullptr;
  for (const OptionInfo& option : kOptions) {
    if (option.name != name) continue;
    if (option.acceptedBy.Has(command)) return &option;
    if (found == nullptr) found = &option;
  }
  return found;
}

bool IsHelp(std::string_view word) { return word == "-h" || word == "--help"; }

}  // namespace

std::span<const OptionInfo> Options() { return kOptions; }

bool ParseView(std::string_view text, View& view) {
  static constexpr struct {
    std::string_view name;
    View view;
  } kViews[] = {
      {"top", View::Top}, {"front", View::Front}, {"right", View::Right}, {"iso", View::Iso}};
  for (const auto& entry : kViews) {
    if (platform::SameNameIgnoringCase(text, entry.name)) {
      view = entry.view;
      return true;
    }
  }
  return false;
}

ParseResult ParseSimulationArguments(Command command, std::span<char* const> words,
                                     SimulationArguments& arguments, std::string& error) {
  for (char* const word : words) {
    if (IsHelp(word)) return ParseResult::Help;
  }
  std::vector<const OptionInfo*> given;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (!word.starts_with("-") || word == "-") {
      if (!arguments.toolpath.empty()) {
        error = "unexpected argument \"" + std::string(word) + "\": FILE is already " +
                arguments.toolpath;
        return ParseResult::Failed;
      }
      arguments.toolpath = word;
      continue;
    }
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const OptionInfo* option = FindOption(name, command);
    if (option == nullptr || !option->acceptedBy.Has(command)) {
      error = option == nullptr
                  ? "unknown option " + std::string(name)
                  : std::string(name) + " is not an option of " + std::string(InfoOf(command).name);
      error += "; see simhost --help";
      return ParseResult::Failed;
    }
    std::string_view value;
    if (equals != std::string_view::npos && option->valueName.empty()) {
      error = std::string(name) + " takes no value";
      return ParseResult::Failed;
    }
    if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (!option->valueName.empty()) {
      if (i + 1 == words.size()) {
        error = std::string(name) + " needs a value: " + std::string(name) + " " +
                std::string(option->valueName);
        return ParseResult::Failed;
      }
      value = words[++i];
    }
    if (!option->apply(value, arguments, error)) return ParseResult::Failed;
    given.push_back(option);
  }
  if (arguments.toolpath.empty()) {
    error = "missing FILE, the toolpath to read";
    return ParseResult::Failed;
  }
  std::string missing;
  for (const OptionInfo& option : kOptions) {
    if (!option.requiredBy.Has(command)) continue;
    bool present = false;
    for (const OptionInfo* g : given) present = present || g == &option;
    if (present) continue;
    missing += (missing.empty() ? "" : ", ") + std::string(option.name) + " " +
               std::string(option.valueName);
  }
  if (kSimulating.Has(command) && !arguments.countGiven && !(arguments.cell > 0))
    missing += (missing.empty() ? "" : ", ") + std::string("--count CX[,CY] (or --cell SIZE)");
  if (!missing.empty()) {
    error = "missing " + missing + "; see simhost --help";
    return ParseResult::Failed;
  }
  if (kComparing.Has(command) && arguments.verify.part.empty()) {
    for (const OptionInfo* g : given) {
      if (g->apply == ApplyPartOffset || g->apply == ApplyTolerance) {
        error = std::string(g->name) + " applies to the part of --part MODEL, which is not given";
        return ParseResult::Failed;
      }
    }
  }
  if (arguments.countGiven && arguments.cell > 0) {
    error = "--count and --cell exclude each other";
    return ParseResult::Failed;
  }
  if (command == Command::Render && !HasPngExtension(arguments.output)) {
    error = "-o takes a .png file name, not " + arguments.output;
    return ParseResult::Failed;
  }
  return ParseResult::Run;
}

}  // namespace simhost
