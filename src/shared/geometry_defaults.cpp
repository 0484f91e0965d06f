#include "shared/geometry_defaults.h"

#include <bit>
#include <cstring>

namespace shared {

constinit TPoint3F EmptyBoxMin;
constinit TPoint3F EmptyBoxMax;
constinit TPoint3F OriginPoint;
constinit TPoint3D FarPoint;
constinit TGroupParameters DefaultGroupParameters{};
constinit TToolRecord DefaultGroupTool;

namespace {

// The parameter record is stored little-endian byte for byte.
template <typename T>
void Put(TGroupParameters& record, std::size_t offset, T value) {
  static_assert(std::endian::native == std::endian::little);
  std::memcpy(record.data() + offset, &value, sizeof value);
}

void FillGroupParameters(TGroupParameters& p) {
  p.fill(0);
  p[1] = 1;
  Put<double>(p, 12, 100.0);
  Put<double>(p, 20, 50.0);
  Put<double>(p, 28, 0.1);
  Put<double>(p, 36, 20000.0);
  Put<double>(p, 60, 2.0);
  Put<double>(p, 76, 1.0);
  Put<double>(p, 108, 2.0943951023931953);  // 120 degrees
  Put<double>(p, 116, 0.1);
  Put<double>(p, 132, 10.0);
  Put<int16_t>(p, 148, 1);
  Put<int16_t>(p, 150, 2);
  p[154] = 1;
  Put<double>(p, 156, 0.1);
  // The point at 208 copies the point at 184.
  std::memcpy(p.data() + 208, p.data() + 184, 3 * sizeof(double));
  p[232] = 1;
  p[233] = 1;
}

}  // namespace

void InitGeometryDefaults() {
  EmptyBoxMin = {1e30f, 1e30f, 1e30f};
  EmptyBoxMax = {-1e30f, -1e30f, -1e30f};
  OriginPoint = {0, 0, 0};
  FarPoint = {1e30, 1e30, 1e30};
  FillGroupParameters(DefaultGroupParameters);
  DefaultGroupTool = TToolRecord{};
  DefaultGroupTool.ToolType = 1;
  DefaultGroupTool.H = 2.0f;
  DefaultGroupTool.D = 1.0f;
  DefaultGroupTool.Flutes = 1;
  std::memcpy(DefaultGroupTool.Label, "Def", 4);
}

}  // namespace shared
