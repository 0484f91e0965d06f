#include "surface_drawing.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace simhost {

namespace {

// Each sample's position from its index in the grid; a cut through the
// floor rests on it.
const char* const kSurfaceVertex = R"(
in float height;
in vec3 sampleColour;
uniform vec2 origin;
uniform float cell;
uniform int columns;
uniform float floorZ;
out vec3 position;
out vec3 colour;
void main() {
  colour = sampleColour;
  int column = gl_VertexID % columns;
  int row = gl_VertexID / columns;
  position = vec3(origin.x + float(column) * cell, origin.y + float(row) * cell,
                  max(height, floorZ));
  gl_Position = gl_ModelViewProjectionMatrix * vec4(position, 1.0);
}
)";

// Each triangle lit by its own slope, from the derivatives of the position.
const char* const kSurfaceFragment = R"(
in vec3 position;
in vec3 colour;
uniform bool bySample;
void main() {
  vec3 n = normalize(cross(dFdx(position), dFdy(position)));
  gl_FragColor = vec4((bySample ? colour : DepthColour(position.z)) * Light(n), 1.0);
}
)";

const char* const kWallFragment = R"(
in vec3 position;
void main() {
  gl_FragColor = vec4(WallColour(normalize(cross(dFdx(position), dFdy(position)))), 1.0);
}
)";

constexpr const char* kVersion = "#version 130\n";
// The lattice drawn while a large stock moves has about this many samples.
constexpr int64_t kCoarseSamples = int64_t(1) << 16;

void DeleteBuffer(unsigned& buffer) {
  if (buffer != 0) glDeleteBuffers(1, &buffer);
  buffer = 0;
}

}  // namespace

std::vector<uint32_t> LatticeStrips(int32_t columns, int32_t rows, int32_t step) {
  std::vector<uint32_t> strips;
  if (columns < 2 || rows < 2 || step < 1) return strips;
  auto lattice = [step](int32_t count) {
    std::vector<int32_t> at;
    for (int32_t i = 0; i < count - 1; i += step) at.push_back(i);
    at.push_back(count - 1);
    return at;
  };
  const std::vector<int32_t> xs = lattice(columns), ys = lattice(rows);
  strips.reserve((ys.size() - 1) * (2 * xs.size() + 1));
  for (size_t j = 0; j + 1 < ys.size(); ++j) {
    if (j > 0) strips.push_back(kStripRestart);
    for (const int32_t x : xs) {
      strips.push_back(uint32_t(ys[j + 1]) * uint32_t(columns) + uint32_t(x));
      strips.push_back(uint32_t(ys[j]) * uint32_t(columns) + uint32_t(x));
    }
  }
  return strips;
}

SurfaceDrawing::~SurfaceDrawing() {
  Release();
  if (surfaceProgram_ != 0) glDeleteProgram(surfaceProgram_);
  if (wallProgram_ != 0) glDeleteProgram(wallProgram_);
  if (ramp_ != 0) glDeleteTextures(1, &ramp_);
}

bool SurfaceDrawing::Create(std::string& error) {
  surfaceProgram_ = LinkStockProgram(kVersion, kSurfaceVertex, kSurfaceFragment, error, "height");
  if (surfaceProgram_ == 0) return false;
  wallProgram_ = LinkStockProgram(kVersion, kCornerVertexShader, kWallFragment, error, "corner");
  if (wallProgram_ == 0) return false;
  ramp_ = CreateDepthRamp();
  // Without the ray caster every grid is drawn as a mesh.
  std::string rayCastError;
  if (!rayCast_.Create(rayCastError))
    std::fprintf(stderr, "simhost view: the surface is drawn as a mesh (%s)\n",
                 rayCastError.c_str());
  return true;
}

void SurfaceDrawing::Release() {
  rayCast_.Release();
  DeleteBuffer(heights_);
  DeleteBuffer(colours_);
  DeleteBuffer(indices_);
  DeleteBuffer(coarseIndices_);
  DeleteBuffer(walls_);
  indexCount_ = coarseIndexCount_ = 0;
  wallVertices_ = 0;
}

void SurfaceDrawing::Load(const HeightGrid& grid, Method method) {
  Release();
  if (grid.cellsX < 1 || grid.cellsY < 1) return;
  if (method == Method::Fastest && rayCast_.Fits(grid)) {
    rayCast_.Load(grid);
  } else {
    LoadMesh(grid);
  }
  UploadWalls(grid);
}

void SurfaceDrawing::LoadMesh(const HeightGrid& grid) {
  columns_ = grid.Columns();
  origin_[0] = float(grid.minX);
  origin_[1] = float(grid.minY);
  cell_ = float(grid.cell);
  floor_ = float(grid.floor);
  glGenBuffers(1, &heights_);
  glBindBuffer(GL_ARRAY_BUFFER, heights_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.heights.size() * sizeof(float)),
               grid.heights.data(), GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  auto upload = [](unsigned& buffer, const std::vector<uint32_t>& strips) {
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(strips.size() * sizeof(uint32_t)),
                 strips.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return int64_t(strips.size());
  };
  indexCount_ = upload(indices_, LatticeStrips(grid.Columns(), grid.Rows(), 1));
  const int64_t samples = int64_t(grid.Columns()) * grid.Rows();
  if (samples >= kCoarseFromSamples) {
    const int32_t step =
        std::max(2, int32_t(std::ceil(std::sqrt(double(samples) / double(kCoarseSamples)))));
    coarseIndexCount_ = upload(coarseIndices_, LatticeStrips(grid.Columns(), grid.Rows(), step));
  }
}

void SurfaceDrawing::Update(const HeightGrid& grid, int32_t firstColumn, int32_t lastColumn,
                            int32_t firstRow, int32_t lastRow) {
  firstColumn = std::max(firstColumn, 0);
  lastColumn = std::min(lastColumn, grid.Columns() - 1);
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, grid.Rows() - 1);
  if (!Loaded() || firstColumn > lastColumn || firstRow > lastRow) return;
  if (rayCast_.Loaded()) {
    rayCast_.Update(grid, firstColumn, lastColumn, firstRow, lastRow);
  } else {
    if (grid.Columns() != columns_) return;
    // Whole rows: the mesh's heights lie row after row in one buffer.
    const size_t first = size_t(firstRow) * size_t(columns_);
    const size_t count = size_t(lastRow - firstRow + 1) * size_t(columns_);
    glBindBuffer(GL_ARRAY_BUFFER, heights_);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first * sizeof(float)),
                    GLsizeiptr(count * sizeof(float)), grid.heights.data() + first);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  if (firstColumn == 0 || firstRow == 0 || lastColumn == grid.cellsX || lastRow == grid.cellsY)
    UploadWalls(grid);
}

void SurfaceDrawing::SetColours(const std::vector<SampleColour>& colours) {
  DeleteBuffer(colours_);
  if (rayCast_.Loaded()) {
    rayCast_.SetColours(colours);
    return;
  }
  if (heights_ == 0 || colours.empty()) return;
  glGenBuffers(1, &colours_);
  glBindBuffer(GL_ARRAY_BUFFER, colours_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colours.size() * sizeof(SampleColour)), colours.data(),
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SurfaceDrawing::UpdateColours(const std::vector<SampleColour>& colours, int32_t firstRow,
                                   int32_t lastRow) {
  if (rayCast_.Loaded()) {
    rayCast_.UpdateColours(colours, firstRow, lastRow);
    return;
  }
  if (colours_ == 0 || columns_ == 0) return;
  const size_t first = size_t(std::max(firstRow, 0)) * size_t(columns_);
  const size_t end = std::min(colours.size(), size_t(lastRow + 1) * size_t(columns_));
  if (first >= end) return;
  glBindBuffer(GL_ARRAY_BUFFER, colours_);
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first * sizeof(SampleColour)),
                  GLsizeiptr((end - first) * sizeof(SampleColour)), colours.data() + first);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SurfaceDrawing::UploadWalls(const HeightGrid& grid) {
  // Two triangles per border cell, from the floor up to the heights of
  // its two border samples: the wall meets the top surface's edge exactly.
  std::vector<float> corners;
  corners.reserve(size_t(2 * (grid.cellsX + grid.cellsY)) * 18);
  auto quad = [&](double x0, double y0, double top0, double x1, double y1, double top1) {
    const double floor = grid.floor;
    const double points[6][3] = {{x0, y0, floor}, {x1, y1, floor}, {x1, y1, top1},
                                 {x0, y0, floor}, {x1, y1, top1},  {x0, y0, top0}};
    for (const auto& p : points)
      corners.insert(corners.end(), {float(p[0]), float(p[1]), float(p[2])});
  };
  auto X = [&](int32_t c) { return grid.minX + c * grid.cell; };
  auto Y = [&](int32_t r) { return grid.minY + r * grid.cell; };
  for (const int32_t row : {0, grid.cellsY}) {
    for (int32_t c = 0; c < grid.cellsX; ++c)
      quad(X(c), Y(row), grid.DrawnHeight(c, row), X(c + 1), Y(row), grid.DrawnHeight(c + 1, row));
  }
  for (const int32_t column : {0, grid.cellsX}) {
    for (int32_t r = 0; r < grid.cellsY; ++r)
      quad(X(column), Y(r), grid.DrawnHeight(column, r), X(column), Y(r + 1),
           grid.DrawnHeight(column, r + 1));
  }
  if (walls_ == 0) glGenBuffers(1, &walls_);
  glBindBuffer(GL_ARRAY_BUFFER, walls_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(float)), corners.data(),
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  wallVertices_ = int32_t(corners.size() / 3);
}

void SurfaceDrawing::Draw(const DepthScale& scale, Detail detail) const {
  if (!Loaded()) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  UseDepthColours(wallProgram_, ramp_, scale);
  const GLint corner = glGetAttribLocation(wallProgram_, "corner");
  glBindBuffer(GL_ARRAY_BUFFER, walls_);
  glEnableVertexAttribArray(GLuint(corner));
  glVertexAttribPointer(GLuint(corner), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDrawArrays(GL_TRIANGLES, 0, wallVertices_);
  glDisableVertexAttribArray(GLuint(corner));
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  if (rayCast_.Loaded()) {
    rayCast_.Draw(scale, ramp_);
  } else {
    DrawMesh(scale, detail);
  }
  glBindTexture(GL_TEXTURE_1D, 0);
  glUseProgram(0);
}

void SurfaceDrawing::DrawMesh(const DepthScale& scale, Detail detail) const {
  const bool coarse = detail == Detail::WhileMoving && coarseIndexCount_ > 0;
  UseDepthColours(surfaceProgram_, ramp_, scale);
  glUniform2f(glGetUniformLocation(surfaceProgram_, "origin"), origin_[0], origin_[1]);
  glUniform1f(glGetUniformLocation(surfaceProgram_, "cell"), cell_);
  glUniform1i(glGetUniformLocation(surfaceProgram_, "columns"), columns_);
  glUniform1f(glGetUniformLocation(surfaceProgram_, "floorZ"), floor_);
  const GLint height = glGetAttribLocation(surfaceProgram_, "height");
  glBindBuffer(GL_ARRAY_BUFFER, heights_);
  glEnableVertexAttribArray(GLuint(height));
  glVertexAttribPointer(GLuint(height), 1, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Colours of the samples' own (deviation from a part) in place of depth.
  glUniform1i(glGetUniformLocation(surfaceProgram_, "bySample"), colours_ != 0);
  const GLint colour = glGetAttribLocation(surfaceProgram_, "sampleColour");
  if (colours_ != 0 && colour >= 0) {
    glBindBuffer(GL_ARRAY_BUFFER, colours_);
    glEnableVertexAttribArray(GLuint(colour));
    glVertexAttribPointer(GLuint(colour), 3, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarse ? coarseIndices_ : indices_);
  glEnable(GL_PRIMITIVE_RESTART);
  glPrimitiveRestartIndex(kStripRestart);
  glDrawElements(GL_TRIANGLE_STRIP, GLsizei(coarse ? coarseIndexCount_ : indexCount_),
                 GL_UNSIGNED_INT, nullptr);
  glDisable(GL_PRIMITIVE_RESTART);
  glDisableVertexAttribArray(GLuint(height));
  if (colours_ != 0 && colour >= 0) glDisableVertexAttribArray(GLuint(colour));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace simhost
