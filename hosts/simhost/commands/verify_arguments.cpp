#include "verify_arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/ascii_case.h"

namespace simhost {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Calls take(item) for every item between separators; false as soon as one
// returns false.
template <class Take>
bool EachItem(std::string_view text, char separator, Take take) {
  size_t start = 0;
  while (true) {
    const size_t end = std::min(text.find(separator, start), text.size());
    if (!take(text.substr(start, end - start))) return false;
    if (end == text.size()) return true;
    start = end + 1;
  }
}

// Finite numbers separated by the separator; false unless there are exactly
// `count` of them.
bool ParseNumbers(std::string_view text, char separator, size_t count,
                  std::vector<double>& values) {
  values.clear();
  const bool parsed = EachItem(text, separator, [&](std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    double value = 0;
    const auto [stop, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    values.push_back(value);
    return !word.empty() && failure == std::errc() && stop == word.data() + word.size() &&
           std::isfinite(value);
  });
  return parsed && values.size() == count;
}

// One ring "D=..,L=..", the keys in either order and case.
bool ParseRing(std::string_view text, verify::THolderRing& ring) {
  bool diameter = false, lift = false;
  const bool parsed = EachItem(text, ',', [&](std::string_view item) {
    std::vector<double> value;
    if (item.size() < 3 || item[1] != '=' || !ParseNumbers(item.substr(2), ',', 1, value))
      return false;
    const std::string_view key = item.substr(0, 1);
    if (platform::SameNameIgnoringCase(key, "D") && !diameter) {
      ring.Diameter = value[0];
      return diameter = true;
    }
    if (platform::SameNameIgnoringCase(key, "L") && !lift) {
      ring.Lift = value[0];
      return lift = true;
    }
    return false;
  });
  return parsed && diameter && lift && ring.Diameter > 0 && ring.Lift >= 0;
}

}  // namespace

bool ParsePartOffset(std::string_view text, shared::TPoint3D& offset, std::string& error) {
  std::vector<double> v;
  if (!ParseNumbers(text, ',', 3, v)) {
    error = "--part-offset takes three finite numbers X,Y,Z, not " + Quoted(text);
    return false;
  }
  offset = {v[0], v[1], v[2]};
  return true;
}

bool ParseTolerance(std::string_view text, double& tolerance, std::string& error) {
  std::vector<double> v;
  if (!ParseNumbers(text, ',', 1, v) || !(v[0] > 0)) {
    error = "--tolerance takes a distance in mm above 0, not " + Quoted(text);
    return false;
  }
  tolerance = v[0];
  return true;
}

bool ParseHolder(std::string_view text, verify::TMachineSetup& setup, std::string& error) {
  std::vector<verify::THolderRing> rings;
  const bool parsed = EachItem(text, ';', [&](std::string_view item) {
    verify::THolderRing ring;
    if (!ParseRing(item, ring)) return false;
    rings.push_back(ring);
    return true;
  });
  if (!parsed) {
    error =
        "--holder takes rings D=..,L=.. (diameter above 0, lift above the tip 0 or more), "
        "separated by \";\", not " +
        Quoted(text);
    return false;
  }
  std::stable_sort(
      rings.begin(), rings.end(),
      [](const verify::THolderRing& a, const verify::THolderRing& b) { return a.Lift < b.Lift; });
  setup.Holder = std::move(rings);
  return true;
}

bool ParseFixture(std::string_view text, verify::TMachineSetup& setup, std::string& error) {
  std::vector<double> v;
  if (!ParseNumbers(text, ',', 6, v) || !(v[0] < v[3] && v[1] < v[4] && v[2] < v[5])) {
    error =
        "--fixture takes six finite numbers X0,Y0,Z0,X1,Y1,Z1, the lower corner below the upper "
        "one "
        "on every axis, not " +
        Quoted(text);
    return false;
  }
  setup.Fixtures.push_back({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}});
  return true;
}

bool ParseFailOn(std::string_view text, FailOnKinds& kinds, std::string& error) {
  FailOnKinds parsed;
  const struct {
    const char* name;
    bool FailOnKinds::*flag;
  } kKinds[] = {{"gouge", &FailOnKinds::gouge},
                {"excess", &FailOnKinds::excess},
                {"collision", &FailOnKinds::collision},
                {"rapid", &FailOnKinds::rapid}};
  const bool known = EachItem(text, ',', [&](std::string_view kind) {
    for (const auto& entry : kKinds) {
      if (platform::SameNameIgnoringCase(kind, entry.name)) return parsed.*entry.flag = true;
    }
    return false;
  });
  if (!known) {
    error =
        "--fail-on takes kinds of finding among gouge, excess, collision and rapid, separated by "
        "\",\", not " +
        Quoted(text);
    return false;
  }
  kinds = parsed;
  return true;
}

}  // namespace simhost
