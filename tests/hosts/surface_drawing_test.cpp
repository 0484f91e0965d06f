// The viewer's drawing of the stock, in an offscreen context (EGL, Mesa's
// software renderer): the ray cast surface has the heights of the samples'
// triangles, matches the mesh of the same samples from every side, leaves
// no pinholes where the mesh is closed, and an update of a region draws
// what a fresh load of the changed grid draws; the pyramid of highest
// points holds the highest corner under every node, and the region a cut
// changed is found and copied.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "camera.h"
#include "height_grid.h"
#include "max_pyramid.h"
#include "offscreen_gl.h"
#include "scene.h"
#include "surface_drawing.h"

namespace {

using simhost::HeightGrid;
using simhost::SurfaceDrawing;

float& At(HeightGrid& grid, int32_t c, int32_t r) {
  return grid.heights[size_t(r) * size_t(grid.Columns()) + size_t(c)];
}

// 60 × 45 cells of 0.5 on a stock 20 high: a wavy finish, a pocket with
// vertical walls 6 deep, a slot cut through the floor, and a rough patch
// whose samples jump up and down by up to 8 mm, so that the walls between
// them are steep and many.
HeightGrid TestSurface(double cell = 0.5) {
  HeightGrid grid;
  grid.minX = -7;
  grid.minY = 3;
  grid.floor = -20;
  grid.top = 0;
  grid.cell = cell;
  grid.cellsX = int32_t(std::lround(30 / cell));
  grid.cellsY = int32_t(std::lround(22.5 / cell));
  grid.heights.resize(size_t(grid.Columns()) * size_t(grid.Rows()));
  uint32_t noise = 12345;
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Columns(); ++c) {
      const double x = c * cell, y = r * cell;
      double z = -2 - 1.5 * std::sin(x * 0.7) * std::cos(y * 0.55);
      if (x > 3 && x < 12 && y > 4 && y < 15) z = -6;
      if (x > 6 && x < 8 && y > 6 && y < 13) z = -30;  // through the floor
      noise = noise * 1664525u + 1013904223u;
      if (x > 17 && x < 26 && y > 12 && y < 20) z = -1 - 8.0 * double(noise >> 8) / double(1 << 24);
      if (x > 28) z = 0;  // uncut
      At(grid, c, r) = float(z);
    }
  }
  return grid;
}

// The height of the samples' triangles at (x, y): each cell split along
// the diagonal from its low corner.
double SurfaceAt(const HeightGrid& grid, double x, double y) {
  const double u = (x - grid.minX) / grid.cell, v = (y - grid.minY) / grid.cell;
  const int32_t c = std::clamp(int32_t(std::floor(u)), 0, grid.cellsX - 1);
  const int32_t r = std::clamp(int32_t(std::floor(v)), 0, grid.cellsY - 1);
  const double fu = u - c, fv = v - r;
  const double h00 = grid.DrawnHeight(c, r), h10 = grid.DrawnHeight(c + 1, r);
  const double h01 = grid.DrawnHeight(c, r + 1), h11 = grid.DrawnHeight(c + 1, r + 1);
  return fv >= fu ? h00 + fu * (h11 - h01) + fv * (h01 - h00)
                  : h00 + fu * (h10 - h00) + fv * (h11 - h10);
}

// A frame drawn into a framebuffer of one sample a pixel: colours and
// window depths (1 where nothing was drawn), row by row from the bottom.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::vector<float> depth;
  bool Covered(int x, int y) const { return depth[size_t(y) * size_t(width) + size_t(x)] < 1; }
  int Channel(int x, int y, int k) const {
    return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(k)];
  }
};

Frame Draw(const SurfaceDrawing& surface, const HeightGrid& grid, const simhost::Camera& camera,
           int width, int height) {
  Frame frame{width, height, {}, {}};
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0, buffers[2] = {};
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  simhost::ClearScene();
  simhost::LoadCamera(camera, width, height);
  surface.Draw(simhost::DepthScaleOf(grid), SurfaceDrawing::Detail::Exact);
  glFinish();
  frame.rgba.resize(size_t(width) * size_t(height) * 4);
  frame.depth.resize(size_t(width) * size_t(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, frame.depth.data());
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glDeleteRenderbuffers(2, buffers);
  glDeleteFramebuffers(1, &framebuffer);
  return frame;
}

class SurfaceDrawingTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    gl = simhost::OffscreenGl::Create(64, 64, &error);
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL: " << error;
    ASSERT_TRUE(rays.Create(error)) << error;
    ASSERT_TRUE(mesh.Create(error)) << error;
  }
  std::unique_ptr<simhost::OffscreenGl> gl;
  SurfaceDrawing rays, mesh;
};

// The views the surface is compared in: the standard ones, steep and
// grazing orbits, both projections, and one close up.
std::vector<simhost::Camera> Cameras(const HeightGrid& grid, int width, int height) {
  std::vector<simhost::Camera> cameras;
  const struct {
    simhost::View view;
    double dx, dy;
    simhost::Projection projection;
    double zoom;
  } cases[] = {
      {simhost::View::Iso, 0, 0, simhost::Projection::Perspective, 1},
      {simhost::View::Iso, 0, 0, simhost::Projection::Orthographic, 1},
      {simhost::View::Iso, 160, 0, simhost::Projection::Perspective, 1},
      {simhost::View::Iso, 310, 60, simhost::Projection::Perspective, 1},
      {simhost::View::Iso, 90, -70, simhost::Projection::Orthographic, 1},  // grazing
      {simhost::View::Iso, 45, 25, simhost::Projection::Perspective, 0.3},
      {simhost::View::Front, 0, 0, simhost::Projection::Orthographic, 1},
      {simhost::View::Right, 0, -10, simhost::Projection::Perspective, 1},
  };
  for (const auto& c : cases) {
    simhost::Camera camera;
    camera.SetView(c.view);
    camera.Fit(grid.Box(), width, height);
    camera.Orbit(c.dx, c.dy);
    camera.SetProjection(c.projection);
    camera.ZoomAbout(c.zoom, width / 2.0, height / 2.0, width, height);
    cameras.push_back(camera);
  }
  return cameras;
}

TEST_F(SurfaceDrawingTest, FromAboveTheRaysMeetTheHeightsOfTheTriangles) {
  // Coarse, and fine enough that rays start below the pyramid's top.
  for (const double cell : {0.5, 0.1}) {
    const HeightGrid grid = TestSurface(cell);
    rays.Load(grid);
    ASSERT_TRUE(rays.CastsRays());
    // Pixels at uneven places across the cells.
    constexpr int kWidth = 97, kRows = 71;
    const std::vector<float> heights = simhost::HeightsFromAbove(
        grid.Box(), [&] { rays.Draw(simhost::DepthScaleOf(grid), SurfaceDrawing::Detail::Exact); },
        kWidth, kRows, simhost::SurfaceKept::Highest);
    ASSERT_EQ(heights.size(), size_t(kWidth * kRows));
    const simhost::StockBox box = grid.Box();
    for (int j = 0; j < kRows; ++j) {
      for (int i = 0; i < kWidth; ++i) {
        const double x = box.min[0] + (i + 0.5) * (box.max[0] - box.min[0]) / kWidth;
        const double y = box.min[1] + (j + 0.5) * (box.max[1] - box.min[1]) / kRows;
        ASSERT_NEAR(heights[size_t(j) * kWidth + size_t(i)], SurfaceAt(grid, x, y), 2e-3)
            << "at " << x << ", " << y << " on cells of " << cell;
      }
    }
  }
}

// How a ray cast frame compares with the mesh's.
struct Comparison {
  int64_t inside = 0;     // pixels inside the mesh: they and their neighbours covered
  int64_t pinholes = 0;   // of those, left uncovered by the rays
  int64_t overdrawn = 0;  // pixels the rays cover far from the mesh
  int64_t alike = 0;      // inside pixels coloured within 4 of 255 alike
};

Comparison Compare(const Frame& ray, const Frame& tri) {
  Comparison result;
  for (int y = 1; y + 1 < tri.height; ++y) {
    for (int x = 1; x + 1 < tri.width; ++x) {
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) around += tri.Covered(x + dx, y + dy) ? 1 : 0;
      }
      if (around == 0 && ray.Covered(x, y)) ++result.overdrawn;
      if (around < 9) continue;
      ++result.inside;
      if (!ray.Covered(x, y)) {
        ++result.pinholes;
        continue;
      }
      int most = 0;
      for (int k = 0; k < 3; ++k)
        most = std::max(most, std::abs(ray.Channel(x, y, k) - tri.Channel(x, y, k)));
      if (most <= 4) ++result.alike;
    }
  }
  return result;
}

TEST_F(SurfaceDrawingTest, RaysDrawWhatTheMeshDrawsWithoutPinholes) {
  for (const double cell : {0.5, 0.1}) {
    const HeightGrid grid = TestSurface(cell);
    rays.Load(grid);
    mesh.Load(grid, SurfaceDrawing::Method::Mesh);
    ASSERT_TRUE(rays.CastsRays());
    ASSERT_FALSE(mesh.CastsRays());
    // Coloured by depth, then by colours of the samples' own (a deviation).
    std::vector<simhost::SampleColour> colours(grid.heights.size());
    for (size_t i = 0; i < colours.size(); ++i)
      colours[i] = {uint8_t(i * 7 % 256), uint8_t(200 - i % 100), uint8_t(i / 13 % 256)};
    constexpr int kWidth = 320, kHeight = 240;
    for (const bool bySample : {false, true}) {
      if (bySample) {
        rays.SetColours(colours);
        mesh.SetColours(colours);
      }
      int view = 0;
      for (const simhost::Camera& camera : Cameras(grid, kWidth, kHeight)) {
        const Comparison c = Compare(Draw(rays, grid, camera, kWidth, kHeight),
                                     Draw(mesh, grid, camera, kWidth, kHeight));
        EXPECT_GT(c.inside, kWidth * kHeight / 10) << "view " << view;
        EXPECT_EQ(c.pinholes, 0) << "view " << view;
        EXPECT_EQ(c.overdrawn, 0) << "view " << view;
        // Where a pixel holds many small triangles the two may take
        // different ones; nearly everywhere they agree.
        EXPECT_GE(double(c.alike), 0.97 * double(c.inside))
            << "view " << view << " " << bySample << " cells of " << cell;
        ++view;
      }
    }
  }
}

TEST_F(SurfaceDrawingTest, AnUpdatedRegionDrawsWhatALoadOfTheNewHeightsDraws) {
  const HeightGrid before = TestSurface();
  HeightGrid after = before;
  // A cut across the middle and one on the border.
  for (int32_t r = 10; r <= 20; ++r) {
    for (int32_t c = 0; c <= 25; ++c) At(after, c, r) = std::min(At(after, c, r), -9.0f);
  }
  rays.Load(before);
  rays.Update(after, 0, 25, 10, 20);
  mesh.Load(after);  // drawn the same way, loaded fresh
  constexpr int kWidth = 200, kHeight = 150;
  for (const simhost::Camera& camera : Cameras(after, kWidth, kHeight)) {
    const Frame updated = Draw(rays, after, camera, kWidth, kHeight);
    const Frame loaded = Draw(mesh, after, camera, kWidth, kHeight);
    EXPECT_EQ(updated.depth, loaded.depth);
    EXPECT_EQ(updated.rgba, loaded.rgba);
  }
}

TEST(MaxPyramid, EveryNodeHoldsTheHighestCornerUnderIt) {
  const struct {
    int32_t cellsX, cellsY;
  } sizes[] = {{1, 1}, {3, 2}, {2, 7}, {17, 4}, {33, 33}, {64, 5}};
  for (const auto& size : sizes) {
    HeightGrid grid;
    grid.floor = -5;
    grid.cellsX = size.cellsX;
    grid.cellsY = size.cellsY;
    grid.heights.resize(size_t(grid.Columns()) * size_t(grid.Rows()));
    uint32_t noise = 7u * uint32_t(size.cellsX) + uint32_t(size.cellsY);
    auto scramble = [&] {
      for (float& h : grid.heights) {
        noise = noise * 1664525u + 1013904223u;
        h = -8.0f + 8.0f * float(noise >> 8) / float(1 << 24);  // some below the floor
      }
    };
    auto check = [&](const simhost::MaxPyramid& pyramid) {
      for (int32_t level = 0; level < int32_t(pyramid.levels.size()); ++level) {
        const int32_t span = int32_t(1) << level;
        const auto& l = pyramid.levels[size_t(level)];
        for (int32_t y = 0; y < l.height; ++y) {
          for (int32_t x = 0; x < l.width; ++x) {
            float highest = simhost::MaxPyramid::kNothing;
            for (int32_t r = y * span; r <= std::min((y + 1) * span, grid.cellsY); ++r) {
              for (int32_t c = x * span; c <= std::min((x + 1) * span, grid.cellsX); ++c)
                highest = std::max(highest, float(grid.DrawnHeight(c, r)));
            }
            ASSERT_EQ(pyramid.At(level, x, y), highest)
                << size.cellsX << "x" << size.cellsY << " level " << level << " " << x << "," << y;
          }
        }
      }
      const auto& last = pyramid.levels.back();
      EXPECT_EQ(last.width, 1);
      EXPECT_EQ(last.height, 1);
      // The levels lie apart within the atlas.
      for (size_t a = 0; a < pyramid.levels.size(); ++a) {
        const auto& p = pyramid.levels[a];
        EXPECT_LE(p.x + p.width, pyramid.width);
        EXPECT_LE(p.y + p.height, pyramid.height);
        for (size_t b = a + 1; b < pyramid.levels.size(); ++b) {
          const auto& q = pyramid.levels[b];
          const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x ||
                             p.y + p.height <= q.y || q.y + q.height <= p.y;
          EXPECT_TRUE(apart) << "levels " << a << " and " << b;
        }
      }
    };
    scramble();
    simhost::MaxPyramid pyramid = simhost::BuildMaxPyramid(grid);
    check(pyramid);
    // Cut a region lower and raise another (a seek back restores stock):
    // the update leaves the pyramid a fresh build would make.
    const int32_t c0 = grid.cellsX / 3, c1 = std::min(grid.cellsX, c0 + 4);
    const int32_t r0 = grid.cellsY / 2, r1 = grid.cellsY;
    for (int32_t r = r0; r <= r1; ++r) {
      for (int32_t c = c0; c <= c1; ++c) {
        At(grid, c, r) = (r + c) % 2 == 0 ? -7.5f : 0.5f;
      }
    }
    simhost::UpdateMaxPyramid(pyramid, grid, c0, c1, r0, r1);
    check(pyramid);
  }
}

}  // namespace

namespace {

TEST(CopyChangedRows, FindsTheRegionACutChangedAndCopiesIt) {
  HeightGrid shown;
  shown.cellsX = 9;
  shown.cellsY = 7;
  shown.heights.assign(size_t(shown.Columns()) * size_t(shown.Rows()), 0.0f);
  HeightGrid cut = shown;
  At(cut, 3, 2) = -1;
  At(cut, 7, 5) = -2;
  At(cut, 0, 6) = -0.0f;  // the same height, another bit pattern: a change
  const struct {
    int32_t firstRow, lastRow;
    simhost::GridRegion region;
  } cases[] = {
      {0, 4, {3, 3, 2, 2}},   {0, 7, {0, 7, 2, 6}},
      {3, 5, {7, 7, 5, 5}},   {3, 4, {0, -1, 0, -1}},  // nothing changed there
      {-5, 20, {0, 7, 2, 6}},                          // clamped to the grid
  };
  for (const auto& c : cases) {
    HeightGrid into = shown;
    const simhost::GridRegion region = simhost::CopyChangedRows(cut, c.firstRow, c.lastRow, into);
    EXPECT_EQ(region.Empty(), c.region.Empty()) << c.firstRow << ".." << c.lastRow;
    if (!region.Empty()) {
      EXPECT_EQ(region.firstColumn, c.region.firstColumn) << c.firstRow << ".." << c.lastRow;
      EXPECT_EQ(region.lastColumn, c.region.lastColumn) << c.firstRow << ".." << c.lastRow;
      EXPECT_EQ(region.firstRow, c.region.firstRow) << c.firstRow << ".." << c.lastRow;
      EXPECT_EQ(region.lastRow, c.region.lastRow) << c.firstRow << ".." << c.lastRow;
    }
    // The rows asked for are copied, the others left.
    for (int32_t r = 0; r < into.Rows(); ++r) {
      const bool asked = r >= c.firstRow && r <= c.lastRow;
      for (int32_t col = 0; col < into.Columns(); ++col) {
        const float expected = asked ? At(cut, col, r) : At(shown, col, r);
        EXPECT_EQ(std::signbit(At(into, col, r)), std::signbit(expected));
        EXPECT_EQ(At(into, col, r), expected);
      }
    }
  }
  // Grids of different sizes: nothing.
  HeightGrid other = shown;
  other.cellsX = 4;
  other.heights.assign(size_t(other.Columns()) * size_t(other.Rows()), -1.0f);
  EXPECT_TRUE(simhost::CopyChangedRows(other, 0, 7, shown).Empty());
}

}  // namespace
