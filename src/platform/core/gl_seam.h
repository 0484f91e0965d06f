// The one seam through which the libraries issue OpenGL 1.1 immediate-mode
// calls. In a program that draws, each call goes to the system's libGL and
// the current context; a test can divert the calls into a recorder to check
// the exact sequence (kind, arguments, order).
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gl {

enum class GlCallKind {
  Begin,
  End,
  Vertex3d,
  Vertex3f,
  Normal3d,
  Color3f,
  LineStipple,
  Enable,
  Disable,
  PolygonMode
};

// One recorded call. Arguments are widened to double in call order; unused
// trailing arguments are zero. Vertex3f and Color3f keep their single values
// exactly (every float is a double).
struct GlCall {
  GlCallKind kind;
  std::array<double, 3> args{};
  bool operator==(const GlCall&) const = default;
};

std::string Describe(const GlCall& call);

void Begin(GLenum mode);
void End();
void Vertex3d(double x, double y, double z);
void Vertex3f(float x, float y, float z);
void Normal3d(double x, double y, double z);
void Color3f(float r, float g, float b);
void LineStipple(GLint factor, GLushort pattern);
void Enable(GLenum cap);
void Disable(GLenum cap);
void PolygonMode(GLenum face, GLenum mode);

// The calls that reach a real context. The seam itself links no libGL: a
// program that draws installs the system's backend (UseSystemGl in
// system_gl.h); until then, calls that no recorder takes are dropped.
struct GlBackend {
  void (*begin)(GLenum mode);
  void (*end)();
  void (*vertex3d)(double x, double y, double z);
  void (*vertex3f)(float x, float y, float z);
  void (*normal3d)(double x, double y, double z);
  void (*color3f)(float r, float g, float b);
  void (*lineStipple)(GLint factor, GLushort pattern);
  void (*enable)(GLenum cap);
  void (*disable)(GLenum cap);
  void (*polygonMode)(GLenum face, GLenum mode);
};

// Routes the calls that no recorder or discarder takes to backend (nullptr:
// drop them).
void InstallBackend(const GlBackend* backend);

// While a recorder is installed, calls are appended to it and libGL is not
// touched. Recorders do not nest: installing replaces the previous one.
class GlRecorder {
 public:
  GlRecorder();
  ~GlRecorder();
  GlRecorder(const GlRecorder&) = delete;
  GlRecorder& operator=(const GlRecorder&) = delete;

  const std::vector<GlCall>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  void Append(const GlCall& call) { calls_.push_back(call); }

 private:
  std::vector<GlCall> calls_;
  GlRecorder* previous_;
};

// While a discarder is alive (and no recorder is installed), calls are
// dropped: for running the libraries' drawing code where only its side
// effects matter and no context is current.
class GlDiscarder {
 public:
  GlDiscarder();
  ~GlDiscarder();
  GlDiscarder(const GlDiscarder&) = delete;
  GlDiscarder& operator=(const GlDiscarder&) = delete;
};

}  // namespace platform::gl
