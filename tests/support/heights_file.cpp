#include "support/heights_file.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

namespace {

constexpr size_t kHeader = 16;

}  // namespace

float THeightsFile::Nearest(double x, double y, double x0, double y0) const {
  return At(static_cast<int32_t>(std::lround((x - x0) / Cell)),
            static_cast<int32_t>(std::lround((y - y0) / Cell)));
}

std::optional<THeightsFile> ParseHeightsFile(std::string_view bytes) {
  if (bytes.size() < kHeader) return std::nullopt;
  THeightsFile grid;
  std::memcpy(&grid.CellsX, bytes.data(), 4);
  std::memcpy(&grid.CellsY, bytes.data() + 4, 4);
  std::memcpy(&grid.Cell, bytes.data() + 8, 8);
  if (grid.CellsX < 1 || grid.CellsY < 1) return std::nullopt;
  const size_t count = size_t(grid.CellsX + 1) * size_t(grid.CellsY + 1);
  if (bytes.size() != kHeader + 4 * count) return std::nullopt;
  grid.Samples.resize(count);
  std::memcpy(grid.Samples.data(), bytes.data() + kHeader, 4 * count);
  return grid;
}

std::optional<THeightsFile> ReadHeightsFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ParseHeightsFile(bytes);
}

}  // namespace test_support
