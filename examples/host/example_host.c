/* A complete small host of libSimulator.so, written in C.
 *
 *   example_host TOOLPATH COUNT X0,Y0,Z0,X1,Y1,Z1 [OUT.ppm]
 *
 * It does what every host does: finds the mail directory in the shared
 * settings, writes the toolpath there as mail.sim, makes an OpenGL context
 * with the compatibility profile current (offscreen, through EGL), sets the
 * camera, a light and a colour ramp by height, and calls ShowSimulationStatus
 * of the library that lies beside the program. It prints the status and how
 * many pixels the stock covers, saves the picture when asked to, and exits
 * with the status (0 drawn, 3 nothing to cut, 4 read error, 5 no grid; 1 when
 * the host itself could not do its part). */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "simulator.h"

enum { kWidth = 320, kHeight = 240, kHostFailed = 1, kTextSize = 4096 };

static int Fail(const char* what) {
  fprintf(stderr, "example_host: %s\n", what);
  return kHostFailed;
}

/* ---- The mail directory: key Mail of [Directories] in torvix5.ini ---- */

/* The settings folder: $WINDIR, else $XDG_CONFIG_HOME, else ~/.config. */
static void SettingsFile(char* path) {
  const char* windir = getenv("WINDIR");
  const char* xdg = getenv("XDG_CONFIG_HOME");
  const char* home = getenv("HOME");
  if (windir != NULL && *windir != '\0') {
    snprintf(path, kTextSize, "%s/torvix5.ini", windir);
  } else if (xdg != NULL && *xdg != '\0') {
    snprintf(path, kTextSize, "%s/torvix5.ini", xdg);
  } else {
    snprintf(path, kTextSize, "%s/.config/torvix5.ini", home != NULL ? home : ".");
  }
}

static char* Trim(char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  char* end = text + strlen(text);
  while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n'))
    --end;
  *end = '\0';
  return text;
}

/* Sections and keys are matched without regard to case, values may be
 * quoted and may use "\" as separator; the default is "mail-box", relative
 * to the working directory, as the libraries read it. */
static void MailDirectory(char* dir) {
  char path[kTextSize], line[kTextSize];
  int inDirectories = 0;
  strcpy(dir, "mail-box");
  SettingsFile(path);
  FILE* file = fopen(path, "r");
  if (file == NULL) return;
  while (fgets(line, sizeof line, file) != NULL) {
    char* text = Trim(line);
    if (*text == '[') {
      inDirectories = strncasecmp(text, "[Directories]", 13) == 0;
      continue;
    }
    char* equals = strchr(text, '=');
    if (!inDirectories || equals == NULL) continue;
    *equals = '\0';
    if (strcasecmp(Trim(text), "Mail") != 0) continue;
    char* value = Trim(equals + 1);
    size_t length = strlen(value);
    if (length >= 2 && value[0] == '"' && value[length - 1] == '"') {
      value[length - 1] = '\0';
      ++value;
    }
    if (*value != '\0') {
      for (char* c = value; *c != '\0'; ++c)
        if (*c == '\\') *c = '/';
      snprintf(dir, kTextSize, "%s", value);
    }
  }
  fclose(file);
}

/* Copies the toolpath to DIR/mail.sim, creating DIR when missing. */
static int PostToolpath(const char* toolpath, const char* dir) {
  char target[kTextSize];
  char buffer[65536];
  size_t n;
  if (mkdir(dir, 0777) != 0 && errno != EEXIST) return 0;
  snprintf(target, sizeof target, "%s/mail.sim", dir);
  FILE* in = fopen(toolpath, "rb");
  if (in == NULL) return 0;
  FILE* out = fopen(target, "wb");
  if (out == NULL) {
    fclose(in);
    return 0;
  }
  int good = 1;
  while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
    good = good && fwrite(buffer, 1, n, out) == n;
  good = good && !ferror(in);
  fclose(in);
  return fclose(out) == 0 && good;
}

/* ---- The context: EGL without a window, a framebuffer object ---- */

static int MakeContextCurrent(void) {
  PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
      (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
  EGLDisplay display = EGL_NO_DISPLAY;
  if (getPlatformDisplay != NULL)
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL) ||
      !eglBindAPI(EGL_OPENGL_API))
    return 0;
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = NULL;
  EGLint configs = 0;
  eglChooseConfig(display, configAttributes, &config, 1, &configs);
  /* The library draws in immediate mode: only a compatibility profile
   * draws it. */
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext context =
      eglCreateContext(display, configs > 0 ? config : NULL, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    return 0;

  PFNGLGENFRAMEBUFFERSPROC genFramebuffers =
      (PFNGLGENFRAMEBUFFERSPROC)eglGetProcAddress("glGenFramebuffers");
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer =
      (PFNGLBINDFRAMEBUFFERPROC)eglGetProcAddress("glBindFramebuffer");
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers =
      (PFNGLGENRENDERBUFFERSPROC)eglGetProcAddress("glGenRenderbuffers");
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer =
      (PFNGLBINDRENDERBUFFERPROC)eglGetProcAddress("glBindRenderbuffer");
  PFNGLRENDERBUFFERSTORAGEPROC storage =
      (PFNGLRENDERBUFFERSTORAGEPROC)eglGetProcAddress("glRenderbufferStorage");
  PFNGLFRAMEBUFFERRENDERBUFFERPROC attach =
      (PFNGLFRAMEBUFFERRENDERBUFFERPROC)eglGetProcAddress("glFramebufferRenderbuffer");
  if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer || !storage ||
      !attach)
    return 0;
  GLuint framebuffer, buffers[2];
  genFramebuffers(1, &framebuffer);
  bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  genRenderbuffers(2, buffers);
  bindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  storage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  bindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
  attach(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  glViewport(0, 0, kWidth, kHeight);
  return 1;
}

/* ---- The scene: everything the library leaves to its host ---- */

static void SetUpScene(const double lo[3], const double hi[3]) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);

  /* Camera: looking straight down on the stock, which fills the picture. */
  double halfW = (hi[0] - lo[0]) / 2 * 1.1, halfH = (hi[1] - lo[1]) / 2 * 1.1;
  const double aspect = (double)kWidth / kHeight;
  if (halfW / halfH < aspect)
    halfW = halfH * aspect;
  else
    halfH = halfW / aspect;
  const double depth = (hi[2] - lo[2]) + 1;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-halfW, halfW, -halfH, halfH, -depth, depth);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(-(lo[0] + hi[0]) / 2, -(lo[1] + hi[1]) / 2, -hi[2]);

  /* One light from above; the library sends a normal with every quad. */
  const GLfloat direction[] = {-0.4f, -0.3f, 0.85f, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);

  /* Colour by height: a 1D texture from deep blue (floor) to light grey
   * (top), its coordinate generated from z. */
  unsigned char ramp[256 * 3];
  for (int i = 0; i < 256; ++i) {
    ramp[i * 3 + 0] = (unsigned char)(40 + i * 190 / 255);
    ramp[i * 3 + 1] = (unsigned char)(70 + i * 160 / 255);
    ramp[i * 3 + 2] = (unsigned char)(170 + i * 60 / 255);
  }
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_1D, texture);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, ramp);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_1D);
  const double scale = 1 / (hi[2] - lo[2] > 0 ? hi[2] - lo[2] : 1);
  const GLdouble plane[4] = {0, 0, scale, -lo[2] * scale};
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGendv(GL_S, GL_OBJECT_PLANE, plane);
  glEnable(GL_TEXTURE_GEN_S);
}

/* ---- The call ---- */

static ShowSimulationStatusFunction LoadLibrary(void) {
  char path[kTextSize];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 32);
  if (n <= 0) return NULL;
  path[n] = '\0';
  char* slash = strrchr(path, '/');
  strcpy(slash != NULL ? slash + 1 : path, "libSimulator.so");
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "example_host: %s\n", dlerror());
    return NULL;
  }
  return (ShowSimulationStatusFunction)dlsym(library, "ShowSimulationStatus");
}

static const char* Meaning(int32_t status) {
  switch (status) {
    case kShowSimulationDrawn:
      return "drawn";
    case kShowSimulationNothingToCut:
      return "nothing to cut";
    case kShowSimulationReadError:
      return "read error";
    case kShowSimulationNoGrid:
      return "no grid";
    default:
      return "unknown";
  }
}

static void SavePicture(const unsigned char* pixels, const char* path) {
  FILE* out = fopen(path, "wb");
  if (out == NULL) return;
  fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
  for (int y = kHeight - 1; y >= 0; --y) /* OpenGL's first row is the bottom one */
    for (int x = 0; x < kWidth; ++x) fwrite(pixels + (y * kWidth + x) * 4, 1, 3, out);
  fclose(out);
}

int main(int argc, char** argv) {
  double lo[3], hi[3];
  if (argc < 4 || argc > 5 ||
      sscanf(argv[3], "%lf,%lf,%lf,%lf,%lf,%lf", &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]) !=
          6)
    return Fail("usage: example_host TOOLPATH COUNT X0,Y0,Z0,X1,Y1,Z1 [OUT.ppm]");
  const int32_t count = (int32_t)strtol(argv[2], NULL, 10);

  char mailDir[kTextSize];
  MailDirectory(mailDir);
  if (!PostToolpath(argv[1], mailDir))
    return Fail("cannot copy the toolpath into the mail directory");
  ShowSimulationStatusFunction showSimulation = LoadLibrary();
  if (showSimulation == NULL) return Fail("cannot load ShowSimulationStatus from libSimulator.so");
  if (!MakeContextCurrent()) return Fail("cannot make an offscreen OpenGL context current");
  SetUpScene(lo, hi);

  const int32_t status = showSimulation(count, count, lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);

  static unsigned char pixels[kWidth * kHeight * 4];
  glFinish();
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  long covered = 0;
  for (long i = 0; i < (long)kWidth * kHeight; ++i)
    covered += pixels[i * 4] != 0 || pixels[i * 4 + 1] != 0 || pixels[i * 4 + 2] != 0;
  printf("ShowSimulationStatus: %d (%s)\n", (int)status, Meaning(status));
  printf("pixels covered by the stock: %ld of %d\n", covered, kWidth * kHeight);
  if (argc == 5) SavePicture(pixels, argv[4]);
  return status;
}
