// fuzz_cut: a toolpath stream as mail.sim brings it, loaded and cut on a
// small grid as the library cuts it (without drawing). Whatever the numbers
// of the stream (tool sizes, coordinates, bulges, radii, weights), the cut
// ends, raises no undefined operation, and leaves a stock whose every height
// is a number no higher than the raw stock's top: a cut only ever lowers.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "geometry/objects/stream_loader.h"
#include "platform/core/stream_error.h"
#include "shared/geometry_defaults.h"
#include "simulation/driver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  shared::InitGeometryDefaults();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile(data, size, ".sim");
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  try {
    if (objects::LoadToolpath(path, galaxy, true) != objects::kLoadSucceeded || !galaxy) return 0;
  } catch (const platform::EStreamError&) {
    return 0;
  }
  // 40 x 30 mm, 10 mm deep, on a grid of 33 x 25 samples.
  const simulation::TSimulationRequest request{32, 24, {0, 0, -10}, {40, 30, 0}};
  simulation::TRunOptions options;
  options.Drawing = simulation::TDrawing::Skip;
  bool cut = false;
  options.Finished = [&cut](const simulation::TStock& stock) {
    cut = true;
    const float top = static_cast<float>(stock.GetStockMax().z);
    for (const float height : stock.GetHeights()) {
      fuzz::Require(!std::isnan(height), "cut: a height is not a number");
      fuzz::Require(height <= top, "cut: a height above the raw stock's top");
    }
  };
  simulation::TNoProgress progress;
  const simulation::TSimulationOutcome outcome =
      simulation::RunSimulation(*galaxy, request, progress, options);
  fuzz::Require(outcome != simulation::TSimulationOutcome::NoGrid, "cut: the grid was refused");
  fuzz::Require(cut == (outcome == simulation::TSimulationOutcome::Simulated),
                "cut: a simulated stock was not shown, or one was shown without a cut");
  return 0;
}
