// The height files that `simhost heights` writes, read back for a test:
// int32 CellsX, int32 CellsY, float64 Cell, then (CellsX+1)×(CellsY+1)
// float32 heights, row by row, x fastest, little-endian.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace test_support {

struct THeightsFile {
  int32_t CellsX = 0;
  int32_t CellsY = 0;
  double Cell = 0;
  std::vector<float> Samples;

  float At(int32_t column, int32_t row) const {
    return Samples[static_cast<size_t>(row) * static_cast<size_t>(CellsX + 1) +
                   static_cast<size_t>(column)];
  }
  // The sample nearest to (x, y) of a grid whose first sample lies at (x0, y0).
  float Nearest(double x, double y, double x0, double y0) const;
};

// The grid of a file's bytes; nothing when the size does not fit the header.
std::optional<THeightsFile> ParseHeightsFile(std::string_view bytes);
std::optional<THeightsFile> ReadHeightsFile(const std::filesystem::path& path);

}  // namespace test_support
