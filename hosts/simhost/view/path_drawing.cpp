#include "path_drawing.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "scene.h"

namespace simhost {

namespace {

// The opacity a done motion keeps, and a stretch behind the stock.
constexpr float kDone = 0.22f, kHidden = 0.3f;
constexpr std::array<float, 3> kRapidColour{0.3f, 0.32f, 0.36f};

// One end of a line: where, and its colour (opaque; the opacity is the
// blend's constant).
struct PathVertex {
  float position[3];
  uint8_t rgba[4];
};

// Rapids are dashed along their length in drawing units, so that the
// dashes cost nothing per frame: dashes of about a sixtieth of the
// path's extent, but never more than kMostDashes in all.
constexpr double kDashesAcross = 60;
constexpr double kMostDashes = 4000;

// The dash length for these rapids.
double DashLength(const std::vector<const PathSegment*>& rapids) {
  double total = 0, low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  bool first = true;
  for (const PathSegment* segment : rapids) {
    double squared = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = double(segment->to[k]) - double(segment->from[k]);
      squared += d * d;
      for (const float* point : {segment->from, segment->to}) {
        low[k] = first ? point[k] : std::min(low[k], double(point[k]));
        high[k] = first ? point[k] : std::max(high[k], double(point[k]));
      }
      first = false;
    }
    total += std::sqrt(squared);
  }
  const double extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
  return std::max(extent / kDashesAcross, total / (2 * kMostDashes));
}

// The rapids cut into dashes: a dash, a gap of the same length, and so on,
// each rapid starting with a dash (a short rapid is one dash).
std::vector<PathSegment> Dashes(const std::vector<const PathSegment*>& rapids) {
  std::vector<PathSegment> dashes;
  const double dash = DashLength(rapids);
  for (const PathSegment* segment : rapids) {
    double length = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = double(segment->to[k]) - double(segment->from[k]);
      length += d * d;
    }
    length = std::sqrt(length);
    const int64_t count = dash > 0 ? std::max<int64_t>(1, int64_t(std::ceil(length / (2 * dash)))) : 1;
    for (int64_t i = 0; i < count; ++i) {
      const double t0 = length > 0 ? std::min(1.0, 2 * double(i) * dash / length) : 0;
      const double t1 = length > 0 ? std::min(1.0, (2 * double(i) + 1) * dash / length) : 1;
      PathSegment piece = *segment;
      for (int k = 0; k < 3; ++k) {
        const double from = segment->from[k], to = segment->to[k];
        piece.from[k] = float(from + (to - from) * t0);
        piece.to[k] = float(from + (to - from) * t1);
      }
      dashes.push_back(piece);
    }
  }
  return dashes;
}

}  // namespace

PathDrawing::~PathDrawing() { Release(); }

void PathDrawing::Release() {
  for (Lines* lines : {&feeds_, &rapids_}) {
    if (lines->buffer != 0) glDeleteBuffers(1, &lines->buffer);
    *lines = {};
  }
}

void PathDrawing::Load(const std::vector<PathSegment>& path, int32_t tool, int32_t operation) {
  Release();
  std::vector<const PathSegment*> feeds, rapids;
  for (const PathSegment& segment : path) {
    if ((tool >= 0 && segment.tool != tool) || (operation >= 0 && segment.operation != operation))
      continue;
    (segment.rapid ? rapids : feeds).push_back(&segment);
  }
  for (auto* segments : {&feeds, &rapids}) {
    std::stable_sort(segments->begin(), segments->end(),
                     [](const PathSegment* a, const PathSegment* b) { return a->motion < b->motion; });
  }
  Upload(feeds_, feeds);
  const std::vector<PathSegment> dashes = Dashes(rapids);
  std::vector<const PathSegment*> pieces;
  pieces.reserve(dashes.size());
  for (const PathSegment& dash : dashes) pieces.push_back(&dash);
  Upload(rapids_, pieces);
}

void PathDrawing::Upload(Lines& lines, const std::vector<const PathSegment*>& segments) {
  if (segments.empty()) return;
  std::vector<PathVertex> vertices;
  vertices.reserve(2 * segments.size());
  lines.motions.reserve(segments.size());
  for (const PathSegment* segment : segments) {
    const std::array<float, 3> colour = segment->rapid ? kRapidColour : ToolColour(segment->tool);
    PathVertex vertex{};
    for (int k = 0; k < 3; ++k) vertex.rgba[k] = uint8_t(colour[size_t(k)] * 255.0f + 0.5f);
    vertex.rgba[3] = 255;
    for (const float* point : {segment->from, segment->to}) {
      std::memcpy(vertex.position, point, sizeof vertex.position);
      vertices.push_back(vertex);
    }
    lines.motions.push_back(segment->motion);
  }
  glGenBuffers(1, &lines.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, lines.buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PathVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void PathDrawing::DrawLines(const Lines& lines, int64_t done, float opacity, bool doneToo) {
  if (lines.buffer == 0) return;
  const GLint split = GLint(std::upper_bound(lines.motions.begin(), lines.motions.end(), done) -
                            lines.motions.begin());
  const GLint count = GLint(lines.motions.size());
  glBindBuffer(GL_ARRAY_BUFFER, lines.buffer);
  glVertexPointer(3, GL_FLOAT, sizeof(PathVertex), nullptr);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PathVertex),
                 reinterpret_cast<const void*>(offsetof(PathVertex, rgba)));
  glBlendColor(0, 0, 0, kDone * opacity);
  if (doneToo && split > 0) glDrawArrays(GL_LINES, 0, 2 * split);
  glBlendColor(0, 0, 0, opacity);
  if (count > split) glDrawArrays(GL_LINES, 2 * split, 2 * (count - split));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void PathDrawing::Draw(int64_t done) const {
  if (feeds_.buffer == 0 && rapids_.buffer == 0) return;
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
               GL_COLOR_BUFFER_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glLineWidth(1.5f);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
  // What the stock hides shows faintly first, then what is in sight. A
  // done motion the stock hides would show at a fifteenth of its colour:
  // it is left out, which halves the lines of a program played through
  // (llvmpipe sets up each line on one thread).
  for (const bool hidden : {true, false}) {
    glDepthFunc(hidden ? GL_GREATER : GL_LEQUAL);
    const float opacity = hidden ? kHidden : 1.0f;
    DrawLines(feeds_, done, opacity, !hidden);
    DrawLines(rapids_, done, opacity, !hidden);
  }
  glPopClientAttrib();
  glPopAttrib();
}

}  // namespace simhost
