#include "platform/core/gl_seam.h"

#include <cstdio>

namespace platform::gl {

namespace {

GlRecorder* activeRecorder = nullptr;
int discarders = 0;
const GlBackend* backend = nullptr;

// True when the call was taken by a recorder or dropped (by a discarder, or
// for want of a backend); false when it goes to the backend.
bool Record(GlCallKind kind, double a = 0, double b = 0, double c = 0) {
  if (activeRecorder == nullptr) return discarders > 0 || backend == nullptr;
  activeRecorder->Append(GlCall{kind, {a, b, c}});
  return true;
}

const char* KindName(GlCallKind kind) {
  switch (kind) {
    case GlCallKind::Begin:
      return "Begin";
    case GlCallKind::End:
      return "End";
    case GlCallKind::Vertex3d:
      return "Vertex3d";
    case GlCallKind::Vertex3f:
      return "Vertex3f";
    case GlCallKind::Normal3d:
      return "Normal3d";
    case GlCallKind::Color3f:
      return "Color3f";
    case GlCallKind::LineStipple:
      return "LineStipple";
    case GlCallKind::Enable:
      return "Enable";
    case GlCallKind::Disable:
      return "Disable";
    case GlCallKind::PolygonMode:
      return "PolygonMode";
  }
  return "?";
}

}  // namespace

std::string Describe(const GlCall& call) {
  char text[160];
  std::snprintf(text, sizeof text, "%s(%.17g, %.17g, %.17g)", KindName(call.kind), call.args[0],
                call.args[1], call.args[2]);
  return text;
}

GlRecorder::GlRecorder() : previous_(activeRecorder) { activeRecorder = this; }
GlRecorder::~GlRecorder() { activeRecorder = previous_; }

void InstallBackend(const GlBackend* newBackend) { backend = newBackend; }

GlDiscarder::GlDiscarder() { ++discarders; }
GlDiscarder::~GlDiscarder() { --discarders; }

void Begin(GLenum mode) {
  if (!Record(GlCallKind::Begin, mode)) backend->begin(mode);
}
void End() {
  if (!Record(GlCallKind::End)) backend->end();
}
void Vertex3d(double x, double y, double z) {
  if (!Record(GlCallKind::Vertex3d, x, y, z)) backend->vertex3d(x, y, z);
}
void Vertex3f(float x, float y, float z) {
  if (!Record(GlCallKind::Vertex3f, x, y, z)) backend->vertex3f(x, y, z);
}
void Normal3d(double x, double y, double z) {
  if (!Record(GlCallKind::Normal3d, x, y, z)) backend->normal3d(x, y, z);
}
void Color3f(float r, float g, float b) {
  if (!Record(GlCallKind::Color3f, r, g, b)) backend->color3f(r, g, b);
}
void LineStipple(GLint factor, GLushort pattern) {
  if (!Record(GlCallKind::LineStipple, factor, pattern)) backend->lineStipple(factor, pattern);
}
void Enable(GLenum cap) {
  if (!Record(GlCallKind::Enable, cap)) backend->enable(cap);
}
void Disable(GLenum cap) {
  if (!Record(GlCallKind::Disable, cap)) backend->disable(cap);
}
void PolygonMode(GLenum face, GLenum mode) {
  if (!Record(GlCallKind::PolygonMode, face, mode)) backend->polygonMode(face, mode);
}

}  // namespace platform::gl
