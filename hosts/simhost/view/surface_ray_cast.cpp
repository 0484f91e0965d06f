/*
 * Draws a height grid by letting the fragment shader trace a ray for each covered pixel of the
 * stock's box. Create links the program and reads the texture limit, which Fits, and through it
 * Load, depends on, so it has to come first. Load turns a grid into a height texture, an atlas of
 * per-level maxima and a box of triangles; Update patches the two textures in place, and Draw
 * hands them to the shader with the grid's measures. The pyramid stays in memory as the source of
 * the atlas texture, so the two have to change together. A nonzero height texture is the mark of a
 * loaded grid, and per-sample colours belong to that grid, so they are set after Load.
 */
#include "surface_ray_cast.h"

// Has to stand before the GL headers: glext.h declares the prototypes of the newer entry points,
// such as glGenBuffers and glUniform1i, when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace simhost {

namespace {

// Texture gathers fetch a cell's four corners at once.
constexpr const char* kVersion = "#version 130\n#extension GL_ARB_texture_gather : require\n";
// Levels the shader can address: a grid of up to 2^15 cells a side.
constexpr int kMostLevels = 16;

// The ray is followed in grid units (x and y in cells from the grid's
// origin, z in millimetres): o + d t. Each step looks at one node of the
// pyramid: a ray that stays above the node's highest point moves on to
// where it leaves the node and climbs a level; one that dips below it
// descends a level, first moving on to where it comes down to that height;
// at level 0 the ray is cut with the cell's two triangles.
const char* const kSurfaceFragment = R"(
uniform sampler2D heights;
uniform sampler2D maxima;
uniform sampler2D sampleColours;
uniform bool bySample;
uniform ivec2 levelAt[16];
uniform int topLevel;
uniform ivec2 cells;
uniform vec2 origin;
uniform float cell;
uniform float floorZ;
uniform float boxTop;
in vec3 position;

// A step past a node's side, in cells, so that the node entered is taken.
const float kNudge = 1.0 / 128.0;
// The polygon offset in force (factor, units as window depth), applied
// as to drawn polygons: by the depth's slope across the pixel, at most
// kMostSlope of it, so that a pixel on an edge is not pushed far back.
uniform vec2 depthOffset;
const float kMostSlope = 1.0 / 512.0;
// The level a ray starts at: nodes of 64 × 64 cells. Starting at the
// top would spend a step on every level above it for every pixel; a ray
// that passes high over many such nodes climbs on its own.
const int kStartLevel = 6;
// Steps before a ray gives up and takes the point it reached.
const int kMostSteps = 400;
const float kFar = 1e30;

float Sample(ivec2 at) { return max(texelFetch(heights, at, 0).r, floorZ); }

// The corners of cell c: (h00, h10, h01, h11), x fastest.
vec4 Corners(ivec2 c) {
  // The gather's footprint at the texels' shared corner: (c, c+1),
  // (c+1, c+1), (c+1, c), (c, c).
  vec4 h = max(textureGather(heights, vec2(c + 1) / vec2(cells + 1)), vec4(floorZ));
  return h.wzxy;
}

// The plane z = h + u su + v sv, as (h, su, sv), of the triangle under
// (u, v) (cell units from the cell's low corner): the cell is split along
// u = v.
vec3 Plane(vec4 h, vec2 uv) {
  return uv.y >= uv.x ? vec3(h.x, h.w - h.z, h.z - h.x) : vec3(h.x, h.y - h.x, h.w - h.y);
}

float HeightOver(vec3 plane, vec2 uv) { return plane.x + uv.x * plane.y + uv.y * plane.z; }

// Where the ray first meets cell c's triangles between t0 and t1.
bool MeetCell(ivec2 c, vec3 o, vec3 d, float t0, float t1, out float tHit, out vec3 plane) {
  vec4 h = Corners(c);
  vec2 base = vec2(c);
  // The diagonal u = v: g(t) = u - v.
  float g0 = (o.x - base.x) - (o.y - base.y), gd = d.x - d.y;
  float split = t1;
  if (gd != 0.0) {
    float tg = -g0 / gd;
    if (tg > t0 && tg < t1) split = tg;
  }
  for (int k = 0; k < 2; ++k) {
    float s0 = k == 0 ? t0 : split, s1 = k == 0 ? split : t1;
    if (k == 1 && !(s1 > s0)) break;
    float middle = 0.5 * (s0 + s1);
    plane = Plane(h, o.xy + d.xy * middle - base);
    float f0 = o.z + d.z * s0 - HeightOver(plane, o.xy + d.xy * s0 - base);
    float f1 = o.z + d.z * s1 - HeightOver(plane, o.xy + d.xy * s1 - base);
    if (f0 <= 0.0) {
      tHit = s0;
      return true;
    }
    if (f1 <= 0.0) {
      tHit = s0 + (s1 - s0) * (f0 / (f0 - f1));
      return true;
    }
  }
  return false;
}

// Where the ray o + d t enters and leaves the box lo..hi along one axis.
void Slab(float o, float d, float lo, float hi, out float near, out float far) {
  if (d == 0.0) {
    bool inside = o >= lo && o <= hi;
    near = inside ? -kFar : kFar;
    far = inside ? kFar : -kFar;
  } else {
    float a = (lo - o) / d, b = (hi - o) / d;
    near = min(a, b);
    far = max(a, b);
  }
}

void main() {
  bool perspective = gl_ProjectionMatrix[2][3] != 0.0;
  vec3 eye = (gl_ModelViewMatrixInverse * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
  vec3 from = perspective ? eye : position;
  vec3 along = perspective ? position - eye
                           : (gl_ModelViewMatrixInverse * vec4(0.0, 0.0, -1.0, 0.0)).xyz;
  vec3 o = vec3((from.xy - origin) / cell, from.z);
  vec3 d = vec3(along.xy / cell, along.z);

  vec3 near, far;
  Slab(o.x, d.x, 0.0, float(cells.x), near.x, far.x);
  Slab(o.y, d.y, 0.0, float(cells.y), near.y, far.y);
  Slab(o.z, d.z, floorZ, boxTop, near.z, far.z);
  float tEnter = max(max(near.x, near.y), near.z), tExit = min(min(far.x, far.y), far.z);
  if (perspective) tEnter = max(tEnter, 0.0);
  if (!(tEnter <= tExit)) discard;

  float tHit = tEnter;
  vec3 normal = vec3(0.0, 0.0, 1.0);
  bool wall = false;
  // Through a side (or the bottom) below the surface: the raw side.
  vec3 entry = o + d * tEnter;
  bool throughTop = near.z >= max(near.x, near.y) && d.z < 0.0;
  if (!throughTop) {
    ivec2 c = clamp(ivec2(floor(entry.xy)), ivec2(0), cells - 1);
    vec2 uv = clamp(entry.xy - vec2(c), 0.0, 1.0);
    if (entry.z <= HeightOver(Plane(Corners(c), uv), uv)) {
      wall = true;
      if (near.z >= max(near.x, near.y)) normal = vec3(0.0, 0.0, -1.0);
      else if (near.x >= near.y) normal = vec3(-sign(d.x), 0.0, 0.0);
      else normal = vec3(0.0, -sign(d.y), 0.0);
    }
  }
  if (!wall) {
    bool met = false;
    vec3 plane = vec3(0.0);
    float t = tEnter;
    int level = min(topLevel, kStartLevel);
    vec2 nudge = sign(d.xy) * kNudge;
    for (int step = 0; step < kMostSteps; ++step) {
      vec3 p = o + d * t;
      int size = 1 << level;
      ivec2 node = clamp(ivec2(floor((p.xy + nudge) / float(size))), ivec2(0),
                         (cells - 1) >> level);
      vec2 lo = vec2(node * size), hi = lo + float(size);
      float tx = d.x > 0.0 ? (hi.x - o.x) / d.x : d.x < 0.0 ? (lo.x - o.x) / d.x : kFar;
      float ty = d.y > 0.0 ? (hi.y - o.y) / d.y : d.y < 0.0 ? (lo.y - o.y) / d.y : kFar;
      float tOut = min(min(tx, ty), tExit);
      float highest = texelFetch(maxima, levelAt[level] + node, 0).r;
      if (min(p.z, o.z + d.z * tOut) > highest) {
        if (!(tOut > t)) break;
        t = tOut;
        level = min(level + 1, topLevel);
      } else if (level > 0) {
        if (d.z < 0.0 && p.z > highest) t = (highest - o.z) / d.z;
        --level;
      } else if (MeetCell(node, o, d, t, tOut, tHit, plane)) {
        met = true;
        break;
      } else {
        if (!(tOut > t)) break;
        t = tOut;
        level = min(level + 1, topLevel);
      }
      if (step == kMostSteps - 1) {
        // A ray grazing the surface for very long: the point it reached.
        tHit = t;
        vec2 uv = clamp(p.xy - vec2(node), 0.0, 1.0);
        plane = Plane(Corners(node), uv);
        met = true;
      }
    }
    if (!met) discard;
    normal = vec3(-plane.y / cell, -plane.z / cell, 1.0);
  }

  vec3 hit = o + d * tHit;
  vec3 world = vec3(origin + hit.xy * cell, hit.z);
  vec4 clip = gl_ModelViewProjectionMatrix * vec4(world, 1.0);
  float depth = 0.5 + 0.5 * clip.z / clip.w;
  float slope = min(fwidth(depth), kMostSlope);
  gl_FragDepth = clamp(depth + depthOffset.x * slope + depthOffset.y, 0.0, 1.0);
  vec3 n = normalize(normal);
  vec3 colour;
  if (wall) {
    colour = WallColour(n);
  } else if (bySample) {
    // Blended across the triangle from its corners, as a mesh would.
    ivec2 c = clamp(ivec2(floor(hit.xy)), ivec2(0), cells - 1);
    vec2 uv = clamp(hit.xy - vec2(c), 0.0, 1.0);
    vec3 c00 = texelFetch(sampleColours, c, 0).rgb;
    vec3 c10 = texelFetch(sampleColours, c + ivec2(1, 0), 0).rgb;
    vec3 c01 = texelFetch(sampleColours, c + ivec2(0, 1), 0).rgb;
    vec3 c11 = texelFetch(sampleColours, c + ivec2(1, 1), 0).rgb;
    colour = (uv.y >= uv.x ? c00 + uv.x * (c11 - c01) + uv.y * (c01 - c00)
                           : c00 + uv.x * (c10 - c00) + uv.y * (c11 - c10)) * Light(n);
  } else {
    colour = DepthColour(hit.z) * Light(n);
  }
  gl_FragColor = vec4(colour, 1.0);
}
)";

// Zero means no texture. Resetting the name makes a second call harmless and is what turns
// Loaded() and the shader's bySample off.
void DeleteTexture(unsigned& texture) {
  if (texture != 0) glDeleteTextures(1, &texture);
  texture = 0;
}

// Makes a texture of one 32-bit float per texel from tightly packed rows, `width` floats apart. It
// uses the active texture unit and leaves nothing bound to its 2D target.
unsigned FloatTexture(int32_t width, int32_t height, const float* texels) {
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter expects mipmaps. With level 0 alone the texture would count as
  // incomplete and the shader would not read the heights from it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Rows of four-byte floats fill whole multiples of four bytes at any width, so no padding is
  // assumed between them. An alignment of 8 would skew grids with an odd number of columns.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, width, height, 0, GL_RED, GL_FLOAT, texels);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// Uploads columns x0..x1, rows y0..y1 of a texture whose texels are the
// rows of `texels`, `stride` floats apart.
void UploadRectangle(unsigned texture, int32_t stride, const float* texels, int32_t x0,
                     int32_t x1, int32_t y0, int32_t y1) {
  // An empty span has its last index below its first. It ends here, since it could otherwise give
  // GL a negative size.
  if (x1 < x0 || y1 < y0) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  // The source rows are as long as the whole texture's, not the rectangle's, so GL is told how far
  // apart they start.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
  // Both ends are inclusive: x0 = 3 and x1 = 5 send three texels a row, the first read from y0 *
  // stride + 3.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0 + 1, y1 - y0 + 1, GL_RED, GL_FLOAT,
                  texels + size_t(y0) * size_t(stride) + size_t(x0));
  // The row length is context state. Left set, it would misplace the rows of later uploads, such
  // as those in FloatTexture and SetColours, which expect packed ones.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

// The context that holds these objects must still be current here. An object that never created
// anything makes no GL call, as each name is tested for zero first.
SurfaceRayCast::~SurfaceRayCast() {
  Release();
  if (program_ != 0) glDeleteProgram(program_);
}

// On failure program_ stays zero, so Fits refuses all grids and Load leaves nothing loaded. The
// name "corner" is the vertex attribute that Draw looks up to feed the box.
bool SurfaceRayCast::Create(std::string& error) {
  program_ = LinkStockProgram(kVersion, kCornerVertexShader, kSurfaceFragment, error, "corner");
  if (program_ == 0) return false;
  GLint most = 0;
  // Kept so that Fits can answer from memory without asking the context again.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  maxTextureSize_ = most;
  return true;
}

// Checks the height texture, the atlas and the number of levels against their limits. A grid
// without a cell in either direction is refused, as there would be no triangle to meet.
bool SurfaceRayCast::Fits(const HeightGrid& grid) const {
  if (program_ == 0 || grid.cellsX < 1 || grid.cellsY < 1) return false;
  // The atlas is at most one and a half times the grid along one side, and
  // a cell and a level wider along the other.
  const int64_t longer = std::max(grid.cellsX, grid.cellsY);
  // The sums are taken in 64 bits, so a huge grid cannot overflow and seem to fit.
  const int64_t shorter = std::min(grid.cellsX, grid.cellsY);
  // For 1000 × 600 cells the atlas is bounded by 1000 + 16 = 1016 along one side and 600 + 300 =
  // 900 along the other, while the heights need 1001 × 601. The last test lets through at most
  // 32767 cells a side: the largest cell index, 32766, shifted right by 15 is 0, so the single top
  // node is level 15, the last of the shader's sixteen.
  return longer + kMostLevels <= maxTextureSize_ && shorter + (shorter + 1) / 2 <= maxTextureSize_ &&
         std::max(grid.Columns(), grid.Rows()) <= maxTextureSize_ &&
         std::max(grid.cellsX, grid.cellsY) < (int32_t(1) << (kMostLevels - 1));
}

// The program and the texture limit survive, so another Load needs no new Create. The grid's
// measures also keep their old values, which is why the other methods test Loaded() before relying
// on them.
void SurfaceRayCast::Release() {
  DeleteTexture(heights_);
  DeleteTexture(maxima_);
  DeleteTexture(colours_);
  if (box_ != 0) glDeleteBuffers(1, &box_);
  box_ = 0;
  pyramid_ = {};
}

void SurfaceRayCast::Load(const HeightGrid& grid) {
  // Released before the size is tested, so a grid that does not fit leaves nothing loaded rather
  // than the previous surface.
  Release();
  if (!Fits(grid)) return;
  pyramid_ = BuildMaxPyramid(grid);
  cells_[0] = grid.cellsX;
  cells_[1] = grid.cellsY;
  origin_[0] = float(grid.minX);
  origin_[1] = float(grid.minY);
  cell_ = float(grid.cell);
  floor_ = float(grid.floor);
  // The heights go up as they are. The shader raises those below the floor to it as it reads them.
  heights_ = FloatTexture(grid.Columns(), grid.Rows(), grid.heights.data());
  maxima_ = FloatTexture(pyramid_.width, pyramid_.height, pyramid_.atlas.data());
  // The last level's single node holds the highest sample, so the box reaches above the raw top if
  // a sample does. The shader clips rays at this height and Update does not recompute it, so
  // updates rely on samples staying at or below it.
  boxTop_ = std::max(float(grid.top), pyramid_.At(int32_t(pyramid_.levels.size()) - 1, 0, 0));

  // The box as twelve triangles wound counter-clockwise seen from outside,
  // so that its far sides are the back faces.
  const StockBox box = grid.Box();
  // The z range repeats the floor and top given to the shader, so the drawn box and the one its
  // rays are clipped to agree in height.
  const float x[2] = {float(box.min[0]), float(box.max[0])};
  const float y[2] = {float(box.min[1]), float(box.max[1])};
  const float z[2] = {floor_, boxTop_};
  // The bits of a corner's number choose its ends: bit 0 for x, bit 1 for y, bit 2 for z. Corner
  // 5, binary 101, is at the high x, the low y and the top.
  auto corner = [&](int i) { return std::array<float, 3>{x[i & 1], y[(i >> 1) & 1], z[i >> 2]}; };
  // In order: bottom, top, low y, high y, low x, high x. The bottom runs 0, 2, 3, 1, first along y
  // and then along x, which gives a normal pointing down and so outward. Reversing a face would
  // make Draw cull it wrongly.
  static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<float> corners;
  for (const auto& face : kFaces) {
    // Each face is split along its first and third corners, and both triangles keep its winding.
    // Six faces of six vertices give the 36 that Draw asks for.
    for (const int i : {face[0], face[1], face[2], face[0], face[2], face[3]}) {
      const auto p = corner(i);
      corners.insert(corners.end(), p.begin(), p.end());
    }
  }
  glGenBuffers(1, &box_);
  glBindBuffer(GL_ARRAY_BUFFER, box_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(float)), corners.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Sends the changed samples, then brings the pyramid up to date in memory and sends the nodes that
// covers. A maximum left too high would merely cost a ray extra steps, but one left too low would
// let rays pass over the surface.
void SurfaceRayCast::Update(const HeightGrid& grid, int32_t firstColumn, int32_t lastColumn,
                            int32_t firstRow, int32_t lastRow) {
  // The textures and the pyramid have the loaded grid's size, so a grid of another size is ignored
  // and needs Load. Origin, cell size and floor are not read again either.
  if (!Loaded() || grid.cellsX != cells_[0] || grid.cellsY != cells_[1]) return;
  firstColumn = std::max(firstColumn, 0);
  // Samples outnumber cells by one along each side, so the last valid column is cellsX itself, not
  // cellsX - 1.
  lastColumn = std::min(lastColumn, grid.cellsX);
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, grid.cellsY);
  if (firstColumn > lastColumn || firstRow > lastRow) return;
  UploadRectangle(heights_, grid.Columns(), grid.heights.data(), firstColumn, lastColumn, firstRow,
                  lastRow);
  // This rewrites the atlas in memory, so it has to run before the loop below copies from it.
  const std::vector<NodeSpan> spans =
      UpdateMaxPyramid(pyramid_, grid, firstColumn, lastColumn, firstRow, lastRow);
  // Spans count nodes within their level, and the level's place in the atlas is added to them.
  // With a level at x = 100, nodes 3 to 4 are texels 103 to 104.
  for (size_t level = 0; level < spans.size(); ++level) {
    const MaxPyramid::Level& l = pyramid_.levels[level];
    const NodeSpan& s = spans[level];
    UploadRectangle(maxima_, pyramid_.width, pyramid_.atlas.data(), l.x + s.firstX, l.x + s.lastX,
                    l.y + s.firstY, l.y + s.lastY);
  }
}

// The old colours go first, so an empty list, or one of the wrong length, ends in colouring by
// depth. A grid of 4 × 3 cells takes 5 × 4 = 20 colours.
void SurfaceRayCast::SetColours(const std::vector<SampleColour>& colours) {
  DeleteTexture(colours_);
  const size_t samples = size_t(cells_[0] + 1) * size_t(cells_[1] + 1);
  if (!Loaded() || colours.size() != samples) return;
  glGenTextures(1, &colours_);
  glBindTexture(GL_TEXTURE_2D, colours_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Three-byte texels rarely fill a multiple of four. Five columns take 15 bytes, and with an
  // alignment of 4 GL would look for the next row at byte 16, shifting the colours row by row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, cells_[0] + 1, cells_[1] + 1, 0, GL_RGB,
               GL_UNSIGNED_BYTE, colours.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Replaces whole rows, so the source is contiguous and needs no row length. It does nothing until
// SetColours has made a texture for the loaded grid.
void SurfaceRayCast::UpdateColours(const std::vector<SampleColour>& colours, int32_t firstRow,
                                   int32_t lastRow) {
  const int32_t columns = cells_[0] + 1;
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, cells_[1]);
  if (colours_ == 0 || firstRow > lastRow ||
      colours.size() != size_t(columns) * size_t(cells_[1] + 1))
    return;
  glBindTexture(GL_TEXTURE_2D, colours_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The offset counts colours, not bytes: the pointer steps over three-byte elements.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, columns, lastRow - firstRow + 1, GL_RGB,
                  GL_UNSIGNED_BYTE, colours.data() + size_t(firstRow) * size_t(columns));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Expects the caller's projection and model view in the fixed-function matrices, which the shader
// reads to build its rays and depths. It leaves no program in use and texture unit 0 active.
void SurfaceRayCast::Draw(const DepthScale& scale, unsigned ramp) const {
  if (!Loaded()) return;
  // Comes first because the glUniform calls below act on the program in use, which must be
  // program_ by then.
  UseDepthColours(program_, ramp, scale);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, heights_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, maxima_);
  glActiveTexture(GL_TEXTURE3);
  // Without per-sample colours this binds zero, and bySample is then false, so the shader does not
  // read the unit.
  glBindTexture(GL_TEXTURE_2D, colours_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(glGetUniformLocation(program_, "heights"), 1);
  glUniform1i(glGetUniformLocation(program_, "maxima"), 2);
  glUniform1i(glGetUniformLocation(program_, "sampleColours"), 3);
  glUniform1i(glGetUniformLocation(program_, "bySample"), colours_ != 0);
  // An x, y pair per level: level 2 sits at entries 4 and 5. Entries past the last level stay zero
  // and are not read, as the shader keeps its level within topLevel.
  std::vector<GLint> at(size_t(2 * kMostLevels), 0);
  for (size_t level = 0; level < pyramid_.levels.size(); ++level) {
    at[2 * level] = pyramid_.levels[level].x;
    at[2 * level + 1] = pyramid_.levels[level].y;
  }
  glUniform2iv(glGetUniformLocation(program_, "levelAt"), kMostLevels, at.data());
  glUniform1i(glGetUniformLocation(program_, "topLevel"), GLint(pyramid_.levels.size()) - 1);
  glUniform2i(glGetUniformLocation(program_, "cells"), cells_[0], cells_[1]);
  glUniform2f(glGetUniformLocation(program_, "origin"), origin_[0], origin_[1]);
  glUniform1f(glGetUniformLocation(program_, "cell"), cell_);
  glUniform1f(glGetUniformLocation(program_, "floorZ"), floor_);
  glUniform1f(glGetUniformLocation(program_, "boxTop"), boxTop_);
  // A depth written by the shader takes no polygon offset: the shader
  // applies the one in force itself, one unit being the depth buffer's
  // step.
  GLfloat factor = 0, units = 0;
  GLint depthBits = 24;
  // With the offset disabled both values stay zero and the shader writes the plain depth.
  if (glIsEnabled(GL_POLYGON_OFFSET_FILL)) {
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  }
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  // With 24 depth bits one unit is 2^-24 of the depth range. The clamp keeps a reported 0 bits
  // from making a unit the whole range.
  glUniform2f(glGetUniformLocation(program_, "depthOffset"), factor,
              units * std::ldexp(1.0f, -std::clamp(int(depthBits), 16, 32)));

  // Only the far sides of the box: each pixel's ray is cast once, also
  // with the eye inside the box.
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  // Set explicitly because culling depends on the winding chosen in Load and the caller may have
  // changed the convention. The attribute pop below restores it with the culling state.
  glFrontFace(GL_CCW);
  const GLint corner = glGetAttribLocation(program_, "corner");
  glBindBuffer(GL_ARRAY_BUFFER, box_);
  glEnableVertexAttribArray(GLuint(corner));
  // The null pointer is an offset into the bound buffer, so box_ must be bound before this call.
  glVertexAttribPointer(GLuint(corner), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDrawArrays(GL_TRIANGLES, 0, 36);
  glDisableVertexAttribArray(GLuint(corner));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glPopAttrib();

  // Unbinding from unit 3 down ends with unit 0 active. Fixed-function drawing that follows, as in
  // DrawToolPicture, then meets neither these textures nor this program.
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_1D, 0);
  glUseProgram(0);
}

}  // namespace simhost
