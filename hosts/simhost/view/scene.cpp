#include "scene.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "depth_ramp.h"

namespace simhost {

namespace {

constexpr int kRampTexels = 256;
// The longest side of the framebuffer in which the deepest cut is found.
constexpr int kMeasureSide = 2048;
// Depth differences below this share of the range count as uncut.
constexpr double kUncutShare = 1e-4;
// How many marks the depth scale has, about.
constexpr int kScaleMarks = 5;

const char* const kVertexShader = R"(
varying vec3 normal;
varying vec3 position;
void main() {
  normal = gl_Normal;
  position = gl_Vertex.xyz;
  gl_Position = ftransform();
}
)";

// The outer walls of the stock are its raw sides, never machined: a face
// whose normal lies in the plane and which stands on the box's border
// takes the uncut colour.
const char* const kFragmentShader = R"(
uniform vec4 outerWalls;  // xmin, ymin, xmax, ymax
uniform float wallTolerance;
varying vec3 normal;
varying vec3 position;
void main() {
  vec3 n = normalize(normal);
  bool onBorder = abs(position.x - outerWalls.x) <= wallTolerance ||
                  abs(position.x - outerWalls.z) <= wallTolerance ||
                  abs(position.y - outerWalls.y) <= wallTolerance ||
                  abs(position.y - outerWalls.w) <= wallTolerance;
  if (onBorder && abs(n.z) < 0.01) {
    gl_FragColor = vec4(WallColour(n), 1.0);
  } else {
    gl_FragColor = vec4(DepthColour(position.z) * Light(n), 1.0);
  }
}
)";

// The colours of depth and the light, declared before every fragment
// shader of the stock.
const char* const kDepthColourGlsl = R"(
uniform sampler1D ramp;
uniform float top;
uniform float range;
uniform float uncutTolerance;
uniform vec3 uncutColour;
uniform vec3 belowColour;
vec3 DepthColour(float z) {
  float depth = top - z;
  if (depth <= uncutTolerance) return uncutColour;
  if (depth > range + uncutTolerance) return belowColour;
  float s = clamp(depth / range, 0.0, 1.0);
  return texture1D(ramp, (0.5 + s * 255.0) / 256.0).rgb;
}
// Light from straight above: brightness follows the slope alone, raised to
// a power so that gentle slopes already show.
float Light(vec3 n) {
  float up = abs(n.z);
  return 0.5 + 0.5 * up * up;
}
// The raw sides: the uncut colour, the sides along x a little lighter than
// those along y, so that the block's edges read in every view.
vec3 WallColour(vec3 n) {
  return uncutColour * (0.72 + 0.16 * abs(n.y));
}
)";

GLuint Compile(GLenum kind, std::initializer_list<const char*> parts, std::string& error) {
  const std::vector<const char*> sources(parts);
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, GLsizei(sources.size()), sources.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("shader: ") + log;
  glDeleteShader(shader);
  return 0;
}

void Vertex(const StockBox& box, int corner) {
  glVertex3d(corner & 1 ? box.max[0] : box.min[0], corner & 2 ? box.max[1] : box.min[1],
             corner & 4 ? box.max[2] : box.min[2]);
}

}  // namespace

const char* const kCornerVertexShader = R"(
in vec3 corner;
out vec3 position;
void main() {
  position = corner;
  gl_Position = gl_ModelViewProjectionMatrix * vec4(corner, 1.0);
}
)";

// Draws the stock from straight above into a framebuffer of its own of
// width × rows pixels over the box, keeping in each pixel the highest
// surface (keepLowest false) or the lowest one, and returns those heights,
// row by row from the box's low y; NaN where nothing was drawn. Restores
// the framebuffer, viewport, matrices and depth state it found.
std::vector<float> HeightsFromAbove(const StockBox& box, const std::function<void()>& drawStock,
                                    int width, int rows, SurfaceKept kept) {
  std::vector<float> heights;
  const double sizeX = box.max[0] - box.min[0], sizeY = box.max[1] - box.min[1];
  GLint previousFramebuffer = 0, viewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLuint framebuffer = 0, buffers[2] = {};
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, rows);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, rows);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);

  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    // From above, depth growing downwards from just over the top.
    const double eyeHeight = box.max[2] + 1, reach = eyeHeight - box.min[2] + 1;
    const bool lowest = kept == SurfaceKept::Lowest;
    glViewport(0, 0, width, rows);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-sizeX / 2, sizeX / 2, -sizeY / 2, sizeY / 2, 0, reach);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(-(box.min[0] + box.max[0]) / 2, -(box.min[1] + box.max[1]) / 2, -eyeHeight);
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(lowest ? GL_GREATER : GL_LESS);
    glDepthMask(GL_TRUE);
    const double empty = lowest ? 0 : 1;
    glClearDepth(empty);
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawStock();
    std::vector<float> depths(size_t(width) * size_t(rows));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, rows, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    heights.resize(depths.size());
    for (size_t i = 0; i < depths.size(); ++i) {
      heights[i] = depths[i] == float(empty) ? std::numeric_limits<float>::quiet_NaN()
                                             : float(eyeHeight - double(depths[i]) * reach);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
  glDeleteRenderbuffers(2, buffers);
  glDeleteFramebuffers(1, &framebuffer);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return heights;
}

namespace {

// Pixels of a pass from above over the box, its longer side `side` long.
void PassSize(const StockBox& box, int side, int& width, int& rows) {
  const double sizeX = box.max[0] - box.min[0], sizeY = box.max[1] - box.min[1];
  const double longer = std::max(sizeX, sizeY);
  width = std::max(2, int(std::lround(side * sizeX / longer)));
  rows = std::max(2, int(std::lround(side * sizeY / longer)));
}

}  // namespace

DepthScale MeasureDepthScale(const StockBox& box, const std::function<void()>& drawStock) {
  const double height = box.max[2] - box.min[2];
  if (!(std::max(box.max[0] - box.min[0], box.max[1] - box.min[1]) > 0))
    return ScaleForDeepest(box.max[2], height, 0);
  int width = 0, rows = 0;
  PassSize(box, kMeasureSide, width, rows);
  const std::vector<float> lows =
      HeightsFromAbove(box, drawStock, width, rows, SurfaceKept::Lowest);
  double lowest = std::numeric_limits<double>::infinity();
  for (const float z : lows) {
    if (!std::isnan(z)) lowest = std::min(lowest, double(z));
  }
  return ScaleForDeepest(box.max[2], height, std::isfinite(lowest) ? box.max[2] - lowest : 0);
}

DepthScale ScaleForDeepest(double top, double height, double deepest) {
  DepthScale scale;
  scale.top = top;
  scale.deepest = std::max(0.0, deepest);
  // An uncut stock still gets a scale: its own height.
  const double span = scale.deepest > height * kUncutShare ? scale.deepest : height;
  const double step = NiceStep(span > 0 ? span : 1, kScaleMarks);
  // A cut within a ten-thousandth of a mark keeps that mark as the end.
  scale.range = std::ceil(span / step - 1e-4) * step;
  if (!(scale.range > 0)) scale.range = step;
  return scale;
}

GLuint LinkStockProgram(const char* version, const char* vertex, const char* fragment,
                        std::string& error, const char* attributeAtZero) {
  const GLuint vertexShader = Compile(GL_VERTEX_SHADER, {version, vertex}, error);
  const GLuint fragmentShader =
      vertexShader != 0 ? Compile(GL_FRAGMENT_SHADER, {version, kDepthColourGlsl, fragment}, error)
                        : 0;
  if (fragmentShader == 0) {
    if (vertexShader != 0) glDeleteShader(vertexShader);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertexShader);
  glAttachShader(program, fragmentShader);
  if (attributeAtZero != nullptr) glBindAttribLocation(program, 0, attributeAtZero);
  glLinkProgram(program);
  glDeleteShader(vertexShader);
  glDeleteShader(fragmentShader);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error = "shader program does not link";
    glDeleteProgram(program);
    program = 0;
  }
  return program;
}

GLuint CreateDepthRamp() {
  std::vector<unsigned char> texels(size_t(kRampTexels) * 3);
  for (int i = 0; i < kRampTexels; ++i) {
    const Rgb rgb = DepthColour(double(i) / (kRampTexels - 1));
    std::copy(rgb.begin(), rgb.end(), texels.begin() + 3 * i);
  }
  GLuint ramp = 0;
  glGenTextures(1, &ramp);
  glBindTexture(GL_TEXTURE_1D, ramp);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, kRampTexels, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  // Back to the default, which Qt's painter relies on for its glyphs.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_1D, 0);
  return ramp;
}

void UseDepthColours(GLuint program, GLuint ramp, const DepthScale& scale) {
  auto colour = [](const Rgb& rgb, float out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = rgb[k] / 255.0f;
  };
  float uncut[3], below[3];
  colour(kUncutColour, uncut);
  colour(kBelowCutsColour, below);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_1D, ramp);
  glUniform1i(glGetUniformLocation(program, "ramp"), 0);
  glUniform1f(glGetUniformLocation(program, "top"), float(scale.top));
  glUniform1f(glGetUniformLocation(program, "range"), float(scale.range));
  glUniform1f(glGetUniformLocation(program, "uncutTolerance"),
              float(std::max(scale.range * kUncutShare, 1e-6)));
  glUniform3fv(glGetUniformLocation(program, "uncutColour"), 1, uncut);
  glUniform3fv(glGetUniformLocation(program, "belowColour"), 1, below);
}

StockShading::~StockShading() {
  if (program_ != 0) glDeleteProgram(program_);
  if (ramp_ != 0) glDeleteTextures(1, &ramp_);
}

bool StockShading::Create(std::string& error) {
  program_ = LinkStockProgram("#version 120\n", kVertexShader, kFragmentShader, error);
  if (program_ == 0) return false;
  ramp_ = CreateDepthRamp();
  return true;
}

void StockShading::Begin(const DepthScale& scale, const StockBox& box) const {
  UseDepthColours(program_, ramp_, scale);
  glUniform4f(glGetUniformLocation(program_, "outerWalls"), float(box.min[0]), float(box.min[1]),
              float(box.max[0]), float(box.max[1]));
  const double extent = std::max(box.max[0] - box.min[0], box.max[1] - box.min[1]);
  glUniform1f(glGetUniformLocation(program_, "wallTolerance"), float(extent * 1e-6));
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
}

void StockShading::End() const {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindTexture(GL_TEXTURE_1D, 0);
  glUseProgram(0);
}

void ClearScene() {
  glClearColor(0.93f, 0.94f, 0.96f, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_LIGHTING);
  glEnable(GL_MULTISAMPLE);
}

void LoadCamera(const Camera& camera, int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(camera.ProjectionMatrix(width, height).data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(camera.ModelViewMatrix().data());
}

void DrawStockOutline(const StockBox& box) {
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  glLineWidth(1.5f);
  glColor3f(0.25f, 0.27f, 0.32f);
  glBegin(GL_LINES);
  for (const auto& edge : kEdges) {
    Vertex(box, edge[0]);
    Vertex(box, edge[1]);
  }
  glEnd();
}

std::array<float, 3> ToolColour(int32_t number) {
  static constexpr std::array<float, 3> kColours[] = {
      {0.85f, 0.16f, 0.16f}, {0.12f, 0.42f, 0.85f}, {0.95f, 0.55f, 0.05f}, {0.55f, 0.2f, 0.75f},
      {0.0f, 0.6f, 0.55f},   {0.85f, 0.2f, 0.6f},   {0.45f, 0.45f, 0.1f}};
  constexpr int32_t kCount = int32_t(std::size(kColours));
  return kColours[size_t(((number % kCount) + kCount) % kCount)];
}

double AxisLength(const StockBox& box) {
  const double longer = std::max(box.max[0] - box.min[0], box.max[1] - box.min[1]);
  return longer > 0 ? longer / 4 : 1;
}

void DrawAxes(const StockBox& box) {
  const double length = AxisLength(box);
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
  glDisable(GL_DEPTH_TEST);
  glLineWidth(2.5f);
  glBegin(GL_LINES);
  glColor3f(0.85f, 0.1f, 0.1f);
  glVertex3d(0, 0, 0);
  glVertex3d(length, 0, 0);
  glColor3f(0.05f, 0.6f, 0.1f);
  glVertex3d(0, 0, 0);
  glVertex3d(0, length, 0);
  glColor3f(0.1f, 0.25f, 0.9f);
  glVertex3d(0, 0, 0);
  glVertex3d(0, 0, length);
  glEnd();
  glPopAttrib();
}

}  // namespace simhost
