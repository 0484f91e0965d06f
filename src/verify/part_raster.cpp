#include "verify/part_raster.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace verify {

namespace {

// Rows rasterised together: bounds the scratch memory to a band of the grid.
constexpr int32_t kBandRows = 32;
// Barycentric slack, so that a point on an edge shared by two triangles
// belongs to both rather than to neither.
constexpr double kEdgeSlack = 1e-9;

struct TProbe {
  double dx, dy;
};

// A triangle shifted into program coordinates, with its projection's
// doubled signed area.
struct TPlacedTriangle {
  shared::TPoint3D a, b, c;
  double area2 = 0;
};

TPlacedTriangle Place(const TPartMesh& mesh, size_t triangle, const shared::TPoint3D& offset) {
  TPlacedTriangle t;
  shared::TPoint3D* corners[] = {&t.a, &t.b, &t.c};
  for (size_t k = 0; k < 3; ++k) {
    const shared::TPoint3D& p = mesh.Nodes[size_t(mesh.Triangles[3 * triangle + k])];
    *corners[k] = {p.x + offset.x, p.y + offset.y, p.z + offset.z};
  }
  t.area2 = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x);
  return t;
}

// False for a triangle seen edge-on from above (a vertical face): it has no
// highest point of its own over any sample that its edges do not give.
bool FacesUpOrDown(const TPlacedTriangle& t) {
  // The sums of squares lie within a relative 2^-50 of the rounded
  // hypotenuses squared: far enough from the limit, they decide alike.
  const double abx = t.b.x - t.a.x, aby = t.b.y - t.a.y, acx = t.c.x - t.a.x, acy = t.c.y - t.a.y;
  const double squares = std::max(abx * abx + aby * aby, acx * acx + acy * acy);
  if (squares > 1e-280 && squares < 1e280 && std::isfinite(t.area2)) {
    const double area = std::fabs(t.area2), limit = 1e-12 * squares;
    if (area > limit * (1 + 1e-9)) return true;
    if (area < limit * (1 - 1e-9)) return false;
  }
  const double ab = std::hypot(abx, aby);
  const double ac = std::hypot(acx, acy);
  return std::fabs(t.area2) > 1e-12 * std::max(ab * ab, ac * ac) && std::isfinite(t.area2);
}

// The height of the triangle's plane over (x, y), or false when (x, y) lies
// outside its projection.
bool HeightOver(const TPlacedTriangle& t, double x, double y, double& z) {
  const double wb = ((x - t.a.x) * (t.c.y - t.a.y) - (y - t.a.y) * (t.c.x - t.a.x)) / t.area2;
  const double wc = ((t.b.x - t.a.x) * (y - t.a.y) - (t.b.y - t.a.y) * (x - t.a.x)) / t.area2;
  const double wa = 1 - wb - wc;
  if (!(wa >= -kEdgeSlack && wb >= -kEdgeSlack && wc >= -kEdgeSlack)) return false;
  z = t.a.z + wb * (t.b.z - t.a.z) + wc * (t.c.z - t.a.z);
  return true;
}

// Sample indices along one axis whose positions lie within [lo, hi].
bool IndexRange(double lo, double hi, double origin, double cell, int32_t cells, int32_t& first,
                int32_t& last) {
  const double f = std::ceil((lo - origin) / cell);
  const double l = std::floor((hi - origin) / cell);
  if (!(f <= l) || l < 0 || f > cells) return false;
  first = int32_t(std::max(f, 0.0));
  last = int32_t(std::min(l, double(cells)));
  return true;
}

}  // namespace

double DeviationFrom(double cut, double low, double high) {
  if (cut < low) return cut - low;
  if (cut > high) return cut - high;
  return 0;
}

double ProbeReach(double cell, double tolerance) { return std::min(cell / 2, tolerance); }

TPartSurface RasterisePart(const TPartMesh& mesh, const shared::TPoint3D& offset,
                           const TSampleGrid& grid, double reach, int32_t threads) {
  const size_t width = size_t(grid.CellsX) + 1;
  TPartSurface surface;
  surface.Low.assign(grid.SampleCount(), static_cast<float>(grid.Floor));
  surface.High.assign(grid.SampleCount(), static_cast<float>(grid.Floor));
  const double d = reach * std::sqrt(0.5);
  const std::array<TProbe, 9> probes{{{0, 0},
                                      {-reach, 0},
                                      {reach, 0},
                                      {0, -reach},
                                      {0, reach},
                                      {-d, -d},
                                      {d, -d},
                                      {-d, d},
                                      {d, d}}};

  // Each band's triangles, sorted out on the threads in contiguous runs of
  // triangles and joined run by run (the highest point over a sample does
  // not depend on the order of the triangles anyway).
  const int32_t bands = grid.CellsY / kBandRows + 1;
  const size_t triangles = mesh.TriangleCount();
  const size_t runs = size_t(std::clamp<int64_t>(threads, 1, 64));
  std::vector<std::vector<std::vector<int32_t>>> runTriangles(
      runs, std::vector<std::vector<int32_t>>(size_t(bands)));
  auto sortRun = [&](size_t run) {
    for (size_t n = triangles * run / runs; n < triangles * (run + 1) / runs; ++n) {
      const TPlacedTriangle t = Place(mesh, n, offset);
      if (!FacesUpOrDown(t)) continue;
      int32_t firstRow = 0, lastRow = 0;
      if (!IndexRange(std::min({t.a.y, t.b.y, t.c.y}) - reach,
                      std::max({t.a.y, t.b.y, t.c.y}) + reach, grid.MinY, grid.Cell, grid.CellsY,
                      firstRow, lastRow))
        continue;
      for (int32_t band = firstRow / kBandRows; band <= lastRow / kBandRows; ++band)
        runTriangles[run][size_t(band)].push_back(int32_t(n));
    }
  };
  {
    std::vector<std::thread> sorters;
    for (size_t run = 1; run < runs; ++run) sorters.emplace_back(sortRun, run);
    sortRun(0);
    for (std::thread& sorter : sorters) sorter.join();
  }
  std::vector<std::vector<int32_t>> bandTriangles{size_t(bands)};
  for (size_t band = 0; band < size_t(bands); ++band) {
    for (size_t run = 0; run < runs; ++run) {
      std::vector<int32_t>& part = runTriangles[run][band];
      bandTriangles[band].insert(bandTriangles[band].end(), part.begin(), part.end());
      std::vector<int32_t>().swap(part);
    }
  }

  // Each band on its own, on as many threads as are given: the bands do not
  // overlap, so the surface is the same for any number of threads.
  constexpr float kNone = -std::numeric_limits<float>::infinity();
  auto rasteriseBand = [&](int32_t band, std::vector<float>& highest) {
    const int32_t bandFirst = band * kBandRows;
    const int32_t bandLast = std::min(grid.CellsY, bandFirst + kBandRows - 1);
    std::fill(highest.begin(), highest.end(), kNone);
    for (const int32_t n : bandTriangles[size_t(band)]) {
      const TPlacedTriangle t = Place(mesh, size_t(n), offset);
      int32_t firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
      if (!IndexRange(std::min({t.a.y, t.b.y, t.c.y}) - reach,
                      std::max({t.a.y, t.b.y, t.c.y}) + reach, grid.MinY, grid.Cell, grid.CellsY,
                      firstRow, lastRow) ||
          !IndexRange(std::min({t.a.x, t.b.x, t.c.x}) - reach,
                      std::max({t.a.x, t.b.x, t.c.x}) + reach, grid.MinX, grid.Cell, grid.CellsX,
                      firstColumn, lastColumn))
        continue;
      for (int32_t row = std::max(firstRow, bandFirst); row <= std::min(lastRow, bandLast); ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
          const size_t cellIndex = size_t(row - bandFirst) * width + size_t(column);
          for (size_t k = 0; k < probes.size(); ++k) {
            double z = 0;
            if (HeightOver(t, grid.X(column) + probes[k].dx, grid.Y(row) + probes[k].dy, z)) {
              // Rounding keeps the order, so the highest single is the
              // highest height rounded.
              float& best = highest[cellIndex * probes.size() + k];
              best = std::max(best, static_cast<float>(z));
            }
          }
        }
      }
    }
    const float floor = static_cast<float>(grid.Floor);
    for (int32_t row = bandFirst; row <= bandLast; ++row) {
      for (size_t column = 0; column < width; ++column) {
        const size_t cellIndex = size_t(row - bandFirst) * width + column;
        float lowest = std::numeric_limits<float>::infinity(), top = -lowest;
        for (size_t k = 0; k < probes.size(); ++k) {
          const float z = highest[cellIndex * probes.size() + k];
          lowest = std::min(lowest, z == kNone ? floor : z);
          top = std::max(top, z == kNone ? floor : z);
        }
        const size_t index = size_t(row) * width + column;
        surface.Low[index] = lowest;
        surface.High[index] = top;
      }
    }
  };
  std::atomic<int32_t> nextBand{0};
  auto work = [&] {
    std::vector<float> highest(probes.size() * width * kBandRows);
    for (int32_t band = nextBand++; band < bands; band = nextBand++) rasteriseBand(band, highest);
  };
  std::vector<std::thread> helpers;
  for (int32_t t = 1; t < std::min(threads, bands); ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  return surface;
}

}  // namespace verify
