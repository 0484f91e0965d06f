#include "simulation/sim_tool.h"

#include <cmath>

#include "shared/numerics.h"

namespace simulation {

TSimTool::TSimTool(int32_t steps) : Profile(new float[size_t(steps) + 2]()), Steps(steps) {}

std::unique_ptr<TSimTool> TSimTool::Create(const TToolGeometry& tool, double spacing) {
  const double radius = tool.MaxRadius();
  const double ratio = radius / spacing;
  if (!(spacing > 0) || !std::isfinite(ratio) || ratio < 0 || ratio > kMaxSteps) return nullptr;
  int64_t n = shared::CeilTol(ratio);
  if (n < 2) n = 2;
  std::unique_ptr<TSimTool> table(new TSimTool(static_cast<int32_t>(n)));
  const double step = 1.0 / static_cast<double>(n);
  // The fraction accumulates by addition, so its rounding decides whether
  // entry n is reached; the array bound only matters for tables so long that
  // the accumulated error could exceed a step.
  const int32_t capacity = table->Steps + 2;
  int32_t i = 0;
  for (double t = 0; t <= 1 && i < capacity; t += step) {
    table->Profile[i] = static_cast<float>(tool.ProfileHeight(t * radius));
    ++i;
  }
  table->filled_ = i;
  return table;
}

float TSimTool::Lookup(int32_t k) const {
  if (k >= Steps) k = Steps - 1;
  if (k < 0) k = 0;  // never asked for by the stock; keeps the read in bounds
  return Profile[k];
}

float TSimTool::LookupFraction(float f) const { return Lookup(FractionIndex(f)); }

int32_t TSimTool::FractionIndex(float f) const {
  const double k = std::nearbyint(static_cast<double>(Steps) * f);
  // Fractions outside [0, 1] never come from the stock; keep them in the table.
  if (!(k >= 0)) return 0;
  if (k >= Steps) return Steps - 1;
  return static_cast<int32_t>(k);
}

}  // namespace simulation
