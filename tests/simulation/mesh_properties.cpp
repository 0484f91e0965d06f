#include "mesh_properties.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace simulation {
namespace {

using Key = std::tuple<float, float, float>;
Key KeyOf(const TMeshVertex& v) { return {v.x, v.y, v.z}; }

struct Vec {
  double x, y, z;
};
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, const Vec& a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec ToVec(const TMeshVertex& v) { return {v.x, v.y, v.z}; }

// The point of triangle abc nearest to p, by the regions of its corners,
// edges and face (Ericson, Real-Time Collision Detection, 5.1.5).
Vec ClosestOnTriangle(const Vec& p, const Vec& a, const Vec& b, const Vec& c) {
  const Vec ab = b - a, ac = c - a, ap = p - a;
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec bp = p - b;
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + (d1 / (d1 - d3)) * ab;
  const Vec cp = p - c;
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + (d2 / (d2 - d6)) * ac;
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
  }
  const double denominator = 1 / (va + vb + vc);
  return a + (vb * denominator) * ab + (vc * denominator) * ac;
}

}  // namespace

int UnpairedEdges(const std::vector<MeshTriangle>& mesh) {
  std::map<std::pair<Key, Key>, int> directed;
  for (const MeshTriangle& t : mesh) {
    for (int i = 0; i < 3; ++i) ++directed[{KeyOf(t[i]), KeyOf(t[(i + 1) % 3])}];
  }
  int unpaired = 0;
  for (const auto& [edge, count] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    if (count != 1 || reverse == directed.end() || reverse->second != 1) ++unpaired;
  }
  return unpaired;
}

double EnclosedVolume(const std::vector<MeshTriangle>& mesh) {
  double volume = 0;
  for (const MeshTriangle& t : mesh) {
    const double ax = t[0].x, ay = t[0].y, az = t[0].z;
    const double bx = t[1].x, by = t[1].y, bz = t[1].z;
    const double cx = t[2].x, cy = t[2].y, cz = t[2].z;
    volume += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx);
  }
  return volume / 6;
}

double GridVolume(const TStock& stock) {
  const double floor = stock.GetStockMin().z;
  auto h = [&](int c, int r) { return std::max(double(stock.HeightAt(c, r)), floor) - floor; };
  double volume = 0;
  for (int r = 0; r < stock.GetCellsY(); ++r) {
    for (int c = 0; c < stock.GetCellsX(); ++c) {
      volume += (h(c, r) + h(c + 1, r) + h(c + 1, r + 1) + h(c, r + 1)) / 4;
    }
  }
  return volume * stock.GetCell() * stock.GetCell();
}

// The triangles are put into square buckets over the stock by their
// extent; a sample is measured against those of its bucket, which hold
// every triangle above or below it.
double FarthestSample(const TStock& stock, const std::vector<MeshTriangle>& mesh) {
  const double x0 = stock.GetStockMin().x, y0 = stock.GetStockMin().y, cell = stock.GetCell();
  const double floor = stock.GetStockMin().z;
  constexpr int kBucketCells = 8;
  const int bucketsX = stock.GetCellsX() / kBucketCells + 1,
            bucketsY = stock.GetCellsY() / kBucketCells + 1;
  auto bucketOf = [&](double value, double origin, int count) {
    return std::clamp(int(std::floor((value - origin) / cell / kBucketCells)), 0, count - 1);
  };
  std::vector<std::vector<int>> buckets(size_t(bucketsX) * size_t(bucketsY));
  for (size_t i = 0; i < mesh.size(); ++i) {
    const MeshTriangle& t = mesh[i];
    const double minX = std::min({t[0].x, t[1].x, t[2].x}),
                 maxX = std::max({t[0].x, t[1].x, t[2].x});
    const double minY = std::min({t[0].y, t[1].y, t[2].y}),
                 maxY = std::max({t[0].y, t[1].y, t[2].y});
    const double margin = cell / 4;
    for (int by = bucketOf(minY - margin, y0, bucketsY);
         by <= bucketOf(maxY + margin, y0, bucketsY); ++by) {
      for (int bx = bucketOf(minX - margin, x0, bucketsX);
           bx <= bucketOf(maxX + margin, x0, bucketsX); ++bx) {
        buckets[size_t(by) * size_t(bucketsX) + size_t(bx)].push_back(int(i));
      }
    }
  }
  double farthest = 0;
  for (int r = 0; r <= stock.GetCellsY(); ++r) {
    for (int c = 0; c <= stock.GetCellsX(); ++c) {
      const Vec p{float(x0 + c * cell), float(y0 + r * cell),
                  std::max(stock.HeightAt(c, r), float(floor))};
      double nearest = INFINITY;
      for (const int i : buckets[size_t(bucketOf(p.y, y0, bucketsY)) * size_t(bucketsX) +
                                 size_t(bucketOf(p.x, x0, bucketsX))]) {
        const MeshTriangle& t = mesh[size_t(i)];
        const Vec q = ClosestOnTriangle(p, ToVec(t[0]), ToVec(t[1]), ToVec(t[2]));
        nearest = std::min(nearest, std::sqrt(Dot(p - q, p - q)));
      }
      farthest = std::max(farthest, nearest);
    }
  }
  return farthest;
}

}  // namespace simulation
