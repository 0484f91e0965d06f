#include "scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace simhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Colour of a height: the uncut top is light grey; cut material shades from
// a light blue just under the top to a deep blue at the floor.
void UploadHeightRamp() {
  constexpr int kTexels = 256;
  std::array<unsigned char, kTexels * 3> ramp{};
  for (int i = 0; i < kTexels; ++i) {
    unsigned char* rgb = &ramp[static_cast<size_t>(i) * 3];
    if (i == kTexels - 1) {
      rgb[0] = 235, rgb[1] = 235, rgb[2] = 228;
      continue;
    }
    const double t = static_cast<double>(i) / (kTexels - 2);
    rgb[0] = static_cast<unsigned char>(60 + t * (170 - 60));
    rgb[1] = static_cast<unsigned char>(95 + t * (210 - 95));
    rgb[2] = static_cast<unsigned char>(185 + t * (245 - 185));
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_1D, texture);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, kTexels, 0, GL_RGB, GL_UNSIGNED_BYTE, ramp.data());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_1D);
}

// Texture coordinate s = 0 at the floor, 1 at the top of the stock. The top
// maps just inside the last texel so that the uncut surface takes its colour.
void MapHeightToRamp(const StockBox& box) {
  const double floor = box.min[2];
  const double depth = std::max(box.max[2] - floor, 1e-9);
  const double scale = (1.0 - 0.5 / 256) / depth;
  const GLdouble plane[4] = {0, 0, scale, -floor * scale};
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGendv(GL_S, GL_OBJECT_PLANE, plane);
  glEnable(GL_TEXTURE_GEN_S);
}

void SetUpLight() {
  const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1};
  const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1};
  const GLfloat specular[] = {0.25f, 0.25f, 0.25f, 1};
  // Directional, from the front left at about 35° above the stock top: low
  // enough that gentle slopes of a 3D finish show up in the shading.
  const GLfloat direction[] = {-0.7f, -0.3f, 0.55f, 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);

  const GLfloat white[] = {1, 1, 1, 1};
  const GLfloat shine[] = {0.3f, 0.3f, 0.3f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, shine);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 24);
  // Normals from the library are unit length, but keep them so under scaling.
  glEnable(GL_NORMALIZE);
}

void SetUpCamera(const StockBox& box, View view, int width, int height) {
  const double centre[3] = {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2,
                            (box.min[2] + box.max[2]) / 2};
  const double size[3] = {box.max[0] - box.min[0], box.max[1] - box.min[1],
                          box.max[2] - box.min[2]};
  const double radius =
      std::max(0.5 * std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]), 1e-6);
  const double aspect = static_cast<double>(width) / height;

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (view != View::Iso) {
    // Orthographic along an axis: the top from above (x right, y up), the
    // front from -y and the right side from +x (z up in both).
    const int across = view == View::Right ? 1 : 0;
    const int up = view == View::Top ? 1 : 2;
    double halfW = size[across] / 2 * 1.08, halfH = size[up] / 2 * 1.08;
    if (!(halfW > 0) || !(halfH > 0)) halfW = halfH = radius;
    if (halfW / halfH < aspect) halfW = halfH * aspect; else halfH = halfW / aspect;
    glMatrixMode(GL_PROJECTION);
    glOrtho(-halfW, halfW, -halfH, halfH, -4 * radius, 4 * radius);
    glMatrixMode(GL_MODELVIEW);
    if (view != View::Top) glRotated(-90, 1, 0, 0);
    if (view == View::Right) glRotated(-90, 0, 0, 1);
    glTranslated(-centre[0], -centre[1], -centre[2]);
    return;
  }
  // Iso: seen from the front left, above; x runs to the right, y away. The
  // camera backs off until every corner of the box is in the picture, and
  // the frustum is shifted so that the box sits in its middle.
  constexpr double kTilt = 55, kTurn = 30;
  const double fovY = 30.0;
  const double halfTan = std::tan(fovY / 2 * kPi / 180);
  const double tilt = kTilt * kPi / 180, turn = kTurn * kPi / 180;
  std::array<std::array<double, 3>, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    const double p[3] = {(i & 1 ? box.max[0] : box.min[0]) - centre[0],
                         (i & 2 ? box.max[1] : box.min[1]) - centre[1],
                         (i & 4 ? box.max[2] : box.min[2]) - centre[2]};
    // The turn about z, then the tilt about x, as the model view applies them.
    const double x = p[0] * std::cos(turn) + p[1] * std::sin(turn);
    const double y = -p[0] * std::sin(turn) + p[1] * std::cos(turn);
    corners[i] = {x, y * std::cos(tilt) + p[2] * std::sin(tilt),
                  -y * std::sin(tilt) + p[2] * std::cos(tilt)};
  }
  double distance = radius * 0.1;
  for (const auto& c : corners) {
    distance = std::max({distance, c[2] + std::fabs(c[0]) / (halfTan * aspect),
                         c[2] + std::fabs(c[1]) / halfTan});
  }
  double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
  double nearest = 1e300, farthest = 0;
  for (const auto& c : corners) {
    const double depth = distance - c[2];
    left = std::min(left, c[0] / depth), right = std::max(right, c[0] / depth);
    bottom = std::min(bottom, c[1] / depth), top = std::max(top, c[1] / depth);
    nearest = std::min(nearest, depth), farthest = std::max(farthest, depth);
  }
  // A margin of 6 % around the box, the wider extent setting the scale.
  double halfW = (right - left) / 2 * 1.06, halfH = (top - bottom) / 2 * 1.06;
  // A box without extent still gets a valid frustum.
  if (!(halfW > 0) || !(halfH > 0)) halfW = halfTan * aspect, halfH = halfTan;
  if (halfW / halfH < aspect) halfW = halfH * aspect; else halfH = halfW / aspect;
  const double midX = (left + right) / 2, midY = (bottom + top) / 2;
  const double nearPlane = std::max(nearest * 0.5, radius * 1e-3);
  const double farPlane = farthest * 1.5;
  glMatrixMode(GL_PROJECTION);
  glFrustum(nearPlane * (midX - halfW), nearPlane * (midX + halfW), nearPlane * (midY - halfH),
            nearPlane * (midY + halfH), nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
  glTranslated(0, 0, -distance);
  glRotated(-kTilt, 1, 0, 0);  // tilt: look down on the top
  glRotated(-kTurn, 0, 0, 1);  // turn: show the front and the left side
  glTranslated(-centre[0], -centre[1], -centre[2]);
}

}  // namespace

void SetUpScene(const StockBox& box, View view, int width, int height) {
  glClearColor(0.93f, 0.94f, 0.96f, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  SetUpCamera(box, view, width, height);
  SetUpLight();
  UploadHeightRamp();
  MapHeightToRamp(box);
}

}  // namespace simhost
