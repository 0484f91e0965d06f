#include "support/rs274_run.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "support/program_run.h"

namespace host_test {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr unsigned kTimeLimitSeconds = 60;

// rs274 from PATH, else where Debian installs it; empty when neither exists.
std::string Rs274Path() {
  if (const char* path = std::getenv("PATH")) {
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
      if (folder.empty()) continue;
      const std::string candidate = folder + "/rs274";
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return access("/usr/bin/rs274", X_OK) == 0 ? "/usr/bin/rs274" : "";
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The numbers of "NAME(a, b, c)" (a word such as CANON_PLANE_XY counts as none).
std::vector<double> Arguments(const std::string& text) {
  std::vector<double> values;
  const size_t open = text.find('('), close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return values;
  std::stringstream in(text.substr(open + 1, close - open - 1));
  for (std::string part; std::getline(in, part, ',');) {
    part = Trimmed(part);
    double value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error == std::errc() && end == part.data() + part.size()) values.push_back(value);
  }
  return values;
}

std::string InchText(double millimetres) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, millimetres / kMmPerInch);
  return std::string(buffer, result.ptr);
}

// Axis indexes (x 0, y 1, z 2) of a plane's first and second axis and its normal.
struct TPlaneAxes {
  int first, second, normal;
};

TPlaneAxes AxesOf(int plane) {
  if (plane == 18) return {2, 0, 1};
  if (plane == 19) return {1, 2, 0};
  return {0, 1, 2};
}

double& Coordinate(Rs274Point& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

}  // namespace

std::optional<std::string> Rs274Missing() {
  if (!Rs274Path().empty()) return std::nullopt;
  return "LinuxCNC's rs274 is not installed (Debian package linuxcnc-uspace, see scripts/setup.sh)";
}

void ReadRs274Canon(const std::string& canon, Rs274Result& result) {
  double scale = 1.0;
  int plane = 17;
  Rs274Point at;
  // rs274 prints positions in the program's coordinates; the active
  // coordinate system's offset and the G92 offset (mm) make them the
  // machine's, as ours are.
  Rs274Point systemOffset, g92Offset;
  for (const std::string& line : Lines(canon)) {
    // "   12 N..... NAME(args)": the output's line number, the N word, the call.
    std::stringstream words(line);
    int canonLine = 0;
    std::string nWord;
    if (!(words >> canonLine >> nWord)) continue;
    std::string call;
    std::getline(words, call);
    call = Trimmed(call);
    const std::string name = call.substr(0, call.find('('));
    if (name == "COMMENT") {
      const size_t open = call.find("(\""), close = call.rfind("\")");
      if (open != std::string::npos && close != std::string::npos && close > open)
        result.comments.push_back(call.substr(open + 2, close - open - 2));
      continue;
    }
    if (name == "USE_LENGTH_UNITS") {
      scale = call.find("INCHES") != std::string::npos ? kMmPerInch
              : call.find("_CM") != std::string::npos  ? 10.0
                                                       : 1.0;
      continue;
    }
    if (name == "SELECT_PLANE") {
      plane = call.find("XZ") != std::string::npos   ? 18
              : call.find("YZ") != std::string::npos ? 19
                                                     : 17;
      continue;
    }
    const std::vector<double> values = Arguments(call);
    if (name == "SET_G5X_OFFSET" && values.size() >= 4) {
      systemOffset = {values[1] * scale, values[2] * scale, values[3] * scale};
      continue;
    }
    if (name == "SET_G92_OFFSET" && values.size() >= 3) {
      g92Offset = {values[0] * scale, values[1] * scale, values[2] * scale};
      continue;
    }
    const Rs274Point offset{systemOffset.x + g92Offset.x, systemOffset.y + g92Offset.y,
                            systemOffset.z + g92Offset.z};
    auto machine = [&](double value, int axis) {
      return value * scale + (axis == 0 ? offset.x : axis == 1 ? offset.y : offset.z);
    };
    Rs274Motion motion;
    motion.plane = plane;
    motion.canonLine = canonLine;
    if ((name == "STRAIGHT_TRAVERSE" || name == "STRAIGHT_FEED" || name == "STRAIGHT_PROBE") &&
        values.size() >= 3) {
      motion.kind = name == "STRAIGHT_TRAVERSE" ? Rs274Motion::Kind::Traverse
                    : name == "STRAIGHT_FEED"   ? Rs274Motion::Kind::Feed
                                                : Rs274Motion::Kind::Probe;
      motion.end = {machine(values[0], 0), machine(values[1], 1), machine(values[2], 2)};
    } else if (name == "ARC_FEED" && values.size() >= 6) {
      // ARC_FEED(first end, second end, first centre, second centre, turns, normal end, ...)
      const TPlaneAxes axes = AxesOf(plane);
      motion.kind = Rs274Motion::Kind::Arc;
      Coordinate(motion.end, axes.first) = machine(values[0], axes.first);
      Coordinate(motion.end, axes.second) = machine(values[1], axes.second);
      Coordinate(motion.end, axes.normal) = machine(values[5], axes.normal);
      motion.centre = motion.end;
      Coordinate(motion.centre, axes.first) = machine(values[2], axes.first);
      Coordinate(motion.centre, axes.second) = machine(values[3], axes.second);
      motion.turns = static_cast<int>(values[4]);
    } else if (name == "DWELL" && !values.empty()) {
      motion.kind = Rs274Motion::Kind::Dwell;
      motion.end = at;
      motion.seconds = values[0];
    } else {
      continue;
    }
    at = motion.end;
    result.motions.push_back(motion);
  }
}

Rs274Result RunRs274(const std::string& program, const std::vector<Rs274Tool>& tools,
                     const std::vector<Rs274File>& files) {
  Rs274Result result;
  const std::string rs274 = Rs274Path();
  if (rs274.empty()) {
    result.error = *Rs274Missing();
    return result;
  }
  const TempDir home;
  WriteText(home / "program.ngc", program);
  for (const Rs274File& file : files) WriteText(home / file.name, file.text);
  std::vector<std::string> arguments{"-g"};
  if (!tools.empty()) {
    std::string table;
    for (const Rs274Tool& tool : tools) {
      const std::string number = std::to_string(tool.number);
      table += "T" + number + " P" + number + " D" + InchText(tool.diameterMm) + "\n";
    }
    WriteText(home / "tools.tbl", table);
    arguments.insert(arguments.end(), {"-t", home / "tools.tbl"});
  }
  arguments.push_back(home / "program.ngc");
  ProgramSetting setting;
  setting.folder = home.Path();
  // rs274 is LinuxCNC's program, not ours: it runs without the sanitizer
  // runtime a sanitized test preloads (whose leak check would fail it).
  setting.variables = {{"HOME", home.Path()},
                       {"LD_PRELOAD", std::nullopt},
                       {"ASAN_OPTIONS", std::nullopt},
                       {"LSAN_OPTIONS", std::nullopt},
                       {"UBSAN_OPTIONS", std::nullopt}};
  setting.timeLimitSeconds = kTimeLimitSeconds;
  const ProgramRun run = RunProgram(rs274, arguments, setting);
  result.status = run.status;
  result.timedOut = run.timedOut;
  result.canon = run.out;
  result.err = run.err;
  ReadRs274Canon(run.out, result);
  if (run.status == 0) return result;
  // On an error rs274 prints "executing", its message, then the block's text.
  std::vector<std::string> said;
  for (const std::string& line : Lines(run.err)) {
    if (Trimmed(line) != "executing" && !Trimmed(line).empty()) said.push_back(Trimmed(line));
  }
  if (said.size() >= 2) {
    result.error = said[said.size() - 2];
    result.errorBlock = said.back();
    const std::vector<std::string> programLines = Lines(program);
    int found = 0;
    for (size_t i = 0; i < programLines.size(); ++i) {
      if (Trimmed(programLines[i]) != result.errorBlock) continue;
      ++found;
      result.errorLine = static_cast<int>(i) + 1;
    }
    if (found != 1) result.errorLine = 0;
  } else if (!said.empty()) {
    result.error = said.back();
  }
  return result;
}

}  // namespace host_test
