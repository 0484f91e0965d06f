#include "simulation/stock_mesh.h"

#include <algorithm>
#include <vector>

namespace simulation {
namespace {

class MeshBuilder {
 public:
  MeshBuilder(const TStock& stock, TMeshSink& sink)
      : stock_(stock), vertices_(stock), sink_(sink) {}

  void EmitTop();

 private:
  float X(int32_t c) const { return vertices_.X(c); }
  float Y(int32_t r) const { return vertices_.Y(r); }
  float H(int32_t c, int32_t r) const { return vertices_.H(c, r); }
  TMeshVertex Top(int32_t c, int32_t r) const { return vertices_.Top(c, r); }

  // All four corners of the cell at one height.
  bool FlatAt(int32_t c, int32_t r, float height) const {
    return H(c, r) == height && H(c + 1, r) == height && H(c + 1, r + 1) == height &&
           H(c, r + 1) == height;
  }
  void Emit(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c) {
    EmitUnlessDegenerate(sink_, a, b, c);
  }
  void EmitCell(int32_t c, int32_t r) {
    const TMeshVertex v0 = Top(c, r), v1 = Top(c + 1, r), v2 = Top(c + 1, r + 1),
                      v3 = Top(c, r + 1);
    Emit(v0, v1, v2);
    Emit(v0, v2, v3);
  }
  void EmitRectangle(int32_t c0, int32_t r0, int32_t c1, int32_t r1, float height);

  const TStock& stock_;
  const TStockMeshVertices vertices_;
  TMeshSink& sink_;
};

// Greedy cover of the top in row order: from each cell not yet covered, the
// widest run of flat cells at its height, then as many rows below as match
// over the whole run. coveredUntil[c] is the first row of column c that no
// emitted rectangle covers; rectangles start in row order, so that one
// number per column says whether a cell is taken.
void MeshBuilder::EmitTop() {
  const int32_t cellsX = stock_.GetCellsX(), cellsY = stock_.GetCellsY();
  std::vector<int32_t> coveredUntil(size_t(cellsX), 0);
  for (int32_t r = 0; r < cellsY; ++r) {
    for (int32_t c = 0; c < cellsX; ++c) {
      if (coveredUntil[size_t(c)] > r) continue;
      const float height = H(c, r);
      int32_t c1 = c;
      while (c1 < cellsX && coveredUntil[size_t(c1)] <= r && FlatAt(c1, r, height)) ++c1;
      int32_t r1 = r + 1;
      if (c1 - c >= 2) {
        for (;; ++r1) {
          if (r1 == cellsY) break;
          int32_t k = c;
          while (k < c1 && FlatAt(k, r1, height)) ++k;
          if (k < c1) break;
        }
      }
      const int64_t width = c1 - c, rows = r1 - r;
      // A rectangle's fan has one triangle per border segment; it pays
      // only where that is fewer than two per cell.
      if (width * rows > width + rows) {
        EmitRectangle(c, r, c1, r1, height);
        std::fill(coveredUntil.begin() + c, coveredUntil.begin() + c1, r1);
        c = c1 - 1;
      } else {
        // The run as single cells; trying again from each of its cells
        // would cost the square of its length.
        const int32_t end = std::max(c1, c + 1);
        for (int32_t k = c; k < end; ++k) EmitCell(k, r);
        std::fill(coveredUntil.begin() + c, coveredUntil.begin() + end, r + 1);
        c = end - 1;
      }
    }
  }
}

void MeshBuilder::EmitRectangle(int32_t c0, int32_t r0, int32_t c1, int32_t r1, float height) {
  const TMeshVertex centre{float((double(X(c0)) + X(c1)) / 2), float((double(Y(r0)) + Y(r1)) / 2),
                           height};
  auto at = [&](int32_t c, int32_t r) { return TMeshVertex{X(c), Y(r), height}; };
  // The border counter-clockwise seen from above, one grid segment at a time.
  for (int32_t c = c0; c < c1; ++c) Emit(centre, at(c, r0), at(c + 1, r0));
  for (int32_t r = r0; r < r1; ++r) Emit(centre, at(c1, r), at(c1, r + 1));
  for (int32_t c = c1; c > c0; --c) Emit(centre, at(c, r1), at(c - 1, r1));
  for (int32_t r = r1; r > r0; --r) Emit(centre, at(c0, r), at(c0, r - 1));
}

}  // namespace

void EmitStockMesh(const TStock& stock, TMeshSink& sink) {
  MeshBuilder builder(stock, sink);
  builder.EmitTop();
  // Every grid point of the border: along the front, up the right side,
  // back along the far side and down the left.
  const int32_t cellsX = stock.GetCellsX(), cellsY = stock.GetCellsY();
  std::vector<TGridPoint> border;
  border.reserve(2 * (size_t(cellsX) + size_t(cellsY)));
  for (int32_t c = 0; c < cellsX; ++c) border.push_back({c, 0});
  for (int32_t r = 0; r < cellsY; ++r) border.push_back({cellsX, r});
  for (int32_t c = cellsX; c > 0; --c) border.push_back({c, cellsY});
  for (int32_t r = cellsY; r > 0; --r) border.push_back({0, r});
  EmitWallsAndFloor(stock, border, sink);
}

void EmitWallsAndFloor(const TStock& stock, std::span<const TGridPoint> border, TMeshSink& sink) {
  const TStockMeshVertices v(stock);
  const double quarter = stock.GetCell() / 4;
  const TMeshVertex hub{float((double(v.X(0)) + v.X(stock.GetCellsX())) / 2 + quarter),
                        float((double(v.Y(0)) + v.Y(stock.GetCellsY())) / 2 + quarter), v.Floor()};
  for (size_t i = 0; i < border.size(); ++i) {
    const TGridPoint& p = border[i];
    const TGridPoint& q = border[(i + 1) % border.size()];
    const TMeshVertex a = v.Bottom(p.column, p.row), b = v.Bottom(q.column, q.row);
    const TMeshVertex ta = v.Top(p.column, p.row), tb = v.Top(q.column, q.row);
    EmitUnlessDegenerate(sink, a, b, tb);
    EmitUnlessDegenerate(sink, a, tb, ta);
    EmitUnlessDegenerate(sink, hub, b, a);
  }
}

}  // namespace simulation
