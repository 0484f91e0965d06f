#include "simulation_arguments.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace simhost {

namespace {

// ASCII letters compared without regard to case.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool ParseNumber(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
         std::isfinite(value);
}

bool ParseInteger(std::string_view text, int32_t& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool ParseStock(std::string_view text, SimulationArguments& arguments) {
  const auto parts = SplitAt(text, ',');
  if (parts.size() != 6) return false;
  double v[6];
  for (int i = 0; i < 6; ++i) {
    if (!ParseNumber(parts[i], v[i])) return false;
  }
  arguments.request.StockMin = {v[0], v[1], v[2]};
  arguments.request.StockMax = {v[3], v[4], v[5]};
  return true;
}

bool ParseCount(std::string_view text, SimulationArguments& arguments) {
  const auto parts = SplitAt(text, ',');
  auto& request = arguments.request;
  if (parts.size() > 2 || !ParseInteger(parts[0], request.CountX)) return false;
  if (parts.size() == 1) {
    request.CountY = request.CountX;
    return true;
  }
  return ParseInteger(parts[1], request.CountY);
}

bool ParseSize(std::string_view text, SimulationArguments& arguments) {
  const auto parts = SplitAt(text, 'x');
  int32_t width = 0, height = 0;
  if (parts.size() != 2 || !ParseInteger(parts[0], width) || !ParseInteger(parts[1], height))
    return false;
  if (width < 16 || height < 16 || width > 8192 || height > 8192) return false;
  arguments.width = width;
  arguments.height = height;
  return true;
}

bool HasPngExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return false;
  return SameLetters(path.substr(dot), ".png");
}

}  // namespace

bool ParseView(std::string_view text, View& view) {
  static constexpr struct {
    std::string_view name;
    View view;
  } kViews[] = {{"top", View::Top}, {"front", View::Front}, {"right", View::Right},
                {"iso", View::Iso}};
  for (const auto& entry : kViews) {
    if (SameLetters(text, entry.name)) {
      view = entry.view;
      return true;
    }
  }
  return false;
}

bool ProgramOptions::Take(int argc, char** argv, int& i) {
  const std::string_view option = argv[i];
  if (i + 1 >= argc) return false;
  if (option == "--tool") {
    tools.emplace_back(argv[++i]);
    return true;
  }
  if (option == "--tools") {
    toolsFile = argv[++i];
    return true;
  }
  return false;
}

bool ParseSimulationArguments(int argc, char** argv, int first, Command command,
                              SimulationArguments& arguments, std::string& error) {
  const bool picture = command == Command::Render;
  bool haveStock = false, haveCount = false;
  for (int i = first; i < argc; ++i) {
    const std::string_view option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arguments.program.Take(argc, argv, i)) {
      continue;
    } else if (option == "--stock" && hasValue && SameLetters(argv[i + 1], "auto")) {
      ++i;
      arguments.autoStock = true;
      haveStock = true;
    } else if (option == "--cell" && hasValue) {
      double cell = 0;
      if (!ParseNumber(argv[++i], cell) || !(cell > 0)) {
        error = "--cell takes a grid spacing in millimetres above 0";
        return false;
      }
      arguments.cell = cell;
    } else if (option == "--stock" && hasValue) {
      if (!ParseStock(argv[++i], arguments)) {
        error = "--stock takes six numbers X0,Y0,Z0,X1,Y1,Z1";
        return false;
      }
      haveStock = true;
    } else if (option == "--count" && hasValue) {
      if (!ParseCount(argv[++i], arguments)) {
        error = "--count takes CX or CX,CY";
        return false;
      }
      haveCount = true;
    } else if (option == "-o" && hasValue) {
      arguments.output = argv[++i];
    } else if (picture && option == "--size" && hasValue) {
      if (!ParseSize(argv[++i], arguments)) {
        error = "--size takes WxH, each from 16 to 8192";
        return false;
      }
    } else if (picture && option == "--view" && hasValue) {
      if (!ParseView(argv[++i], arguments.view)) {
        error = "--view takes top, front, right or iso";
        return false;
      }
    } else if (picture && option == "--axes") {
      arguments.axes = true;
    } else if (command == Command::Stl && option == "--ascii") {
      arguments.asciiStl = true;
    } else if (!option.starts_with("-") && arguments.toolpath.empty()) {
      arguments.toolpath = argv[i];
    } else {
      error = "unexpected argument: " + std::string(option);
      return false;
    }
  }
  if (haveCount && arguments.cell > 0) {
    error = "--count and --cell exclude each other";
    return false;
  }
  if (arguments.toolpath.empty() || !haveStock || (!haveCount && !(arguments.cell > 0)) ||
      arguments.output.empty()) {
    error = "a toolpath file, --stock, --count (or --cell) and -o are required";
    return false;
  }
  if (picture && !HasPngExtension(arguments.output)) {
    error = "-o takes a .png file name";
    return false;
  }
  return true;
}

}  // namespace simhost
