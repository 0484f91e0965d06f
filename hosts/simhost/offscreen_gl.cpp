#include "offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace simhost {

// Drawing goes to a multisampled framebuffer; reading resolves it into a
// single-sampled one.
struct OffscreenGl::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;
  GLuint resolved = 0;
  GLuint resolvedColour = 0;
};

namespace {

// Samples per pixel of the drawing, at most.
constexpr GLint kSamples = 8;

template <typename F>
F Proc(const char* name) {
  return reinterpret_cast<F>(eglGetProcAddress(name));
}

EGLDisplay SurfacelessDisplay() {
  const auto getPlatformDisplay = Proc<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
  if (getPlatformDisplay != nullptr) {
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) return display;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::Create(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    *error = "picture size out of range";
    return nullptr;
  }
  std::unique_ptr<OffscreenGl> gl(new OffscreenGl);
  gl->egl_ = std::make_unique<Egl>();
  gl->width_ = width;
  gl->height_ = height;
  Egl& egl = *gl->egl_;

  egl.display = SurfacelessDisplay();
  EGLint major = 0, minor = 0;
  if (egl.display == EGL_NO_DISPLAY || !eglInitialize(egl.display, &major, &minor)) {
    *error = "no EGL display";
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = "EGL offers no desktop OpenGL";
    return nullptr;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(egl.display, configAttributes, &config, 1, &configs);
  // Immediate mode needs the compatibility profile.
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  egl.context = eglCreateContext(egl.display, configs > 0 ? config : EGLConfig(nullptr),
                                 EGL_NO_CONTEXT, contextAttributes);
  if (egl.context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl.context)) {
    *error = "cannot make a surfaceless OpenGL context current";
    return nullptr;
  }

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const GLsizei samples = std::min<GLint>(kSamples, maxSamples);
  glGenFramebuffers(1, &egl.resolved);
  glBindFramebuffer(GL_FRAMEBUFFER, egl.resolved);
  glGenRenderbuffers(1, &egl.resolvedColour);
  glBindRenderbuffer(GL_RENDERBUFFER, egl.resolvedColour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            egl.resolvedColour);
  const bool resolvedComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glGenFramebuffers(1, &egl.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, egl.framebuffer);
  glGenRenderbuffers(1, &egl.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, egl.colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, egl.colour);
  glGenRenderbuffers(1, &egl.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, egl.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, egl.depth);
  if (!resolvedComplete || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "framebuffer incomplete";
    return nullptr;
  }
  glViewport(0, 0, width, height);
  return gl;
}

OffscreenGl::~OffscreenGl() {
  if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
  if (egl_->context != EGL_NO_CONTEXT) {
    const GLuint framebuffers[] = {egl_->framebuffer, egl_->resolved};
    const GLuint renderbuffers[] = {egl_->colour, egl_->depth, egl_->resolvedColour};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl_->display, egl_->context);
  }
  eglTerminate(egl_->display);
}

QImage OffscreenGl::ReadPixels() const {
  QImage image(width_, height_, QImage::Format_RGBA8888);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, egl_->framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, egl_->resolved);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, egl_->resolved);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glFinish();
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  glBindFramebuffer(GL_FRAMEBUFFER, egl_->framebuffer);
  // OpenGL's first row is the bottom one.
  return image.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

}  // namespace simhost
