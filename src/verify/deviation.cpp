#include "verify/deviation.h"

#include <algorithm>
#include <map>

namespace verify {

double DefaultTolerance(double cell) { return std::max(0.01, cell / 2); }

TDeviationClass ClassifyDeviation(double deviation, double tolerance) {
  if (deviation < -tolerance) return TDeviationClass::Gouge;
  if (deviation > tolerance) return TDeviationClass::Excess;
  return TDeviationClass::Within;
}

void MeasureDeviations(std::span<const float> cut, const TPartSurface& part,
                       std::span<const int32_t> lines, const TSampleGrid& grid, double tolerance,
                       TVerifyFindings& findings) {
  const double sampleArea = grid.Cell * grid.Cell;
  const size_t width = size_t(grid.CellsX) + 1;
  std::map<int32_t, TGougeFinding> byLine;
  TExcessFinding excess;
  ForEachDeviation(cut, part, [&](size_t i, double deviation) {
    const TDeviationClass kind = ClassifyDeviation(deviation, tolerance);
    if (kind == TDeviationClass::Within) return;
    const double x = grid.X(int32_t(i % width)), y = grid.Y(int32_t(i / width));
    if (kind == TDeviationClass::Excess) {
      if (deviation > excess.Max) excess = {deviation, x, y, excess.Volume, excess.Area};
      excess.Volume += deviation * sampleArea;
      excess.Area += sampleArea;
      return;
    }
    const int32_t line = i < lines.size() ? lines[i] : 0;
    TGougeFinding& gouge = byLine.try_emplace(line, TGougeFinding{line, 0, x, y, 0}).first->second;
    if (-deviation > gouge.Depth) {
      gouge.Depth = -deviation;
      gouge.X = x;
      gouge.Y = y;
    }
    gouge.Area += sampleArea;
  });
  findings.Gouges.clear();
  for (const auto& [line, gouge] : byLine) findings.Gouges.push_back(gouge);
  std::stable_sort(
      findings.Gouges.begin(), findings.Gouges.end(),
      [](const TGougeFinding& a, const TGougeFinding& b) { return a.Depth > b.Depth; });
  findings.Excess = excess;
}

}  // namespace verify
