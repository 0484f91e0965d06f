// The viewer's own drawing of the stock: the exact surface of the z-map,
// from the heights on the GPU, with no display list to rebuild. A grid
// that fits in textures is ray cast per pixel (SurfaceRayCast), at a cost
// independent of its size; a larger one is drawn as a mesh, one vertex per
// sample: the heights are one float each, the vertex shader places them
// on the grid from their index, and the fragment shader lights each
// triangle by its own slope. Both draw the same triangles. A cut updates
// only the region it changed. The four walls follow the border samples
// down to the floor, so that no gap opens between a wall and the top, and
// they keep the uncut colour: they are the raw stock's sides.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "height_grid.h"
#include "scene.h"
#include "surface_ray_cast.h"

namespace simhost {

class SurfaceDrawing {
 public:
  // How finely a mesh is drawn: every sample, or a coarser lattice for a
  // stock so large that the exact mesh would make the view lag while it
  // moves. A ray cast surface is always exact.
  enum class Detail { Exact, WhileMoving };
  // Samples from which a mesh is drawn on the coarser lattice while the
  // view moves: Mesa's software renderer sets up every triangle on one
  // thread, at a few million a second, so a larger exact mesh orbits at a
  // few frames a second (docs/performance.md).
  static constexpr int64_t kCoarseFromSamples = int64_t(1) << 18;
  // How the top surface is drawn: ray cast where the grid fits in
  // textures (else as a mesh), or always as a mesh.
  enum class Method { Fastest, Mesh };

  SurfaceDrawing() = default;
  ~SurfaceDrawing();
  SurfaceDrawing(const SurfaceDrawing&) = delete;
  SurfaceDrawing& operator=(const SurfaceDrawing&) = delete;

  // Compiles the programs in the current context (compatibility profile).
  bool Create(std::string& error);
  // Uploads the grid in place of the last one.
  void Load(const HeightGrid& grid, Method method = Method::Fastest);
  // Uploads the samples of columns firstColumn..lastColumn and rows
  // firstRow..lastRow (inclusive) of the grid, which has the size of the
  // one loaded, and the walls where the region reaches the border.
  void Update(const HeightGrid& grid, int32_t firstColumn, int32_t lastColumn, int32_t firstRow,
              int32_t lastRow);
  // Colours every sample of the grid loaded (RGB, one per sample) in place
  // of the depth colours; empty: by depth again. Load forgets them.
  using SampleColour = simhost::SampleColour;
  void SetColours(const std::vector<SampleColour>& colours);
  void UpdateColours(const std::vector<SampleColour>& colours, int32_t firstRow, int32_t lastRow);
  // Draws what was loaded, coloured by the scale (or the samples' colours).
  void Draw(const DepthScale& scale, Detail detail) const;
  bool Loaded() const { return indexCount_ > 0 || rayCast_.Loaded(); }
  // Whether the loaded grid is ray cast (else drawn as a mesh).
  bool CastsRays() const { return rayCast_.Loaded(); }
  // Whether a moving view of the loaded grid draws anything but the exact
  // surface.
  bool CoarserWhileMoving() const { return coarseIndexCount_ > 0; }

 private:
  void Release();
  void LoadMesh(const HeightGrid& grid);
  void DrawMesh(const DepthScale& scale, Detail detail) const;
  void UploadWalls(const HeightGrid& grid);

  SurfaceRayCast rayCast_;
  unsigned surfaceProgram_ = 0;
  unsigned wallProgram_ = 0;
  unsigned ramp_ = 0;
  unsigned heights_ = 0;
  unsigned colours_ = 0;
  unsigned indices_ = 0;
  unsigned coarseIndices_ = 0;
  unsigned walls_ = 0;
  int64_t indexCount_ = 0;
  int64_t coarseIndexCount_ = 0;
  int32_t wallVertices_ = 0;
  int32_t columns_ = 0;
  float origin_[2] = {0, 0};
  float cell_ = 1;
  float floor_ = 0;
};

// The triangle strips of a lattice over a grid of `columns` × `rows`
// samples that takes every step-th column and row and always the last ones,
// one strip per band of rows, separated by kStripRestart.
inline constexpr uint32_t kStripRestart = 0xFFFFFFFFu;
std::vector<uint32_t> LatticeStrips(int32_t columns, int32_t rows, int32_t step);

}  // namespace simhost
