// The bundled sample toolpaths: for each one the file it is stored in, the
// stock box and the grid count it is meant to be simulated with, and the
// code that builds it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "geometry/objects/galaxy.h"
#include "shared/geometry_types.h"

namespace examples {

struct TSample {
  const char* FileName;     // inside examples/
  const char* Description;  // one line for people
  shared::TPoint3D StockMin;
  shared::TPoint3D StockMax;
  int32_t CountX;
  int32_t CountY;
  std::unique_ptr<objects::TCommonGalaxy> (*Build)();
};

std::span<const TSample> Samples();

// The builders, one per sample.
std::unique_ptr<objects::TCommonGalaxy> BuildPocketSample();
std::unique_ptr<objects::TCommonGalaxy> BuildRasterSample();
std::unique_ptr<objects::TCommonGalaxy> BuildEngravingSample();
std::unique_ptr<objects::TCommonGalaxy> BuildNameplateSample();

}  // namespace examples
