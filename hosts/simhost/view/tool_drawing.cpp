#include "tool_drawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "scene.h"
#include "simulation/tool_geometry.h"

namespace simhost {

namespace {

constexpr int kSides = 40;
// Steps along a rounded corner of the profile.
constexpr int kCornerSteps = 16;
constexpr std::array<float, 3> kShankColour = {0.62f, 0.64f, 0.68f};
constexpr std::array<float, 3> kHolderColour = {0.36f, 0.38f, 0.42f};

simulation::TToolGeometry GeometryOf(const ToolPicture& tool) {
  return simulation::TToolGeometry(1, float(tool.cuttingHeight), float(tool.angle),
                                   float(tool.corner), float(tool.diameter), 2, "", "");
}

// The flutes' top: the cutting height, or the diameter when none is known.
double FluteTop(const ToolPicture& tool) {
  return tool.cuttingHeight > 0 ? tool.cuttingHeight : std::max(tool.diameter, 1.0);
}

// Lit from the left front: the side facing it brightest; a surface that
// faces up (slope toward 1) a little brighter still.
float Light(double around, double up) {
  return float(std::min(1.0, 0.58 + 0.34 * std::max(0.0, std::cos(around - 3.6)) + 0.12 * up));
}

// A band of the surface of revolution between two rings (z above the tip,
// radius), lit by its slope.
void Band(const double tip[3], double z0, double r0, double z1, double r1,
          const std::array<float, 3>& c) {
  const double slope = std::atan2(r1 - r0, z1 - z0);  // 0 for a wall, pi/2 facing down
  const double up = -std::sin(slope);
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= kSides; ++i) {
    const double a = 2 * M_PI * i / kSides;
    const float light = Light(a, up) * float(0.55 + 0.45 * std::cos(slope * 0.5));
    glColor3f(c[0] * light, c[1] * light, c[2] * light);
    glVertex3d(tip[0] + r0 * std::cos(a), tip[1] + r0 * std::sin(a), tip[2] + z0);
    glVertex3d(tip[0] + r1 * std::cos(a), tip[1] + r1 * std::sin(a), tip[2] + z1);
  }
  glEnd();
}

void Disc(const double tip[3], double z, double radius, const std::array<float, 3>& c) {
  if (!(radius > 0)) return;
  glColor3f(c[0] * 0.8f, c[1] * 0.8f, c[2] * 0.8f);
  glBegin(GL_TRIANGLE_FAN);
  glVertex3d(tip[0], tip[1], tip[2] + z);
  for (int i = 0; i <= kSides; ++i) {
    const double a = 2 * M_PI * i / kSides;
    glVertex3d(tip[0] + radius * std::cos(a), tip[1] + radius * std::sin(a), tip[2] + z);
  }
  glEnd();
}

}  // namespace

std::vector<std::array<double, 2>> FluteOutline(const ToolPicture& tool) {
  const double top = FluteTop(tool);
  ToolPicture shaped = tool;
  shaped.cuttingHeight = top;
  const simulation::TToolGeometry geometry = GeometryOf(shaped);
  std::vector<std::array<double, 2>> outline;
  if (geometry.CutsNothing()) {
    // No usable profile: a plain cylinder of the diameter.
    outline = {{0, tool.diameter / 2}, {top, tool.diameter / 2}};
    return outline;
  }
  // Along the corner finely (it is round), then straight up the flank.
  const double cornerTop = std::min(geometry.FlankHeight, top);
  for (int i = 0; i <= kCornerSteps && cornerTop > 0; ++i) {
    // Finer near the tip, where a ball's radius changes fastest.
    const double f = double(i) / kCornerSteps;
    const double h = cornerTop * (1 - std::cos(f * M_PI / 2));
    outline.push_back({h, geometry.RadiusAtHeight(h)});
  }
  if (outline.empty()) outline.push_back({0, geometry.RadiusAtHeight(0)});
  if (top > outline.back()[0]) outline.push_back({top, geometry.RadiusAtHeight(top)});
  return outline;
}

double ShankLength(const ToolPicture& tool) {
  const double flutes = FluteTop(tool);
  return std::max(flutes / 2, 1.5 * std::max(tool.diameter, 2 * tool.corner));
}

double LastRingLength(const verify::THolderRing& ring) { return std::max(ring.Diameter / 2, 5.0); }

void DrawToolPicture(const ToolPicture& tool) {
  const std::vector<std::array<double, 2>> outline = FluteOutline(tool);
  if (outline.empty()) return;
  const std::array<float, 3> colour = ToolColour(tool.number);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  Disc(tool.tip, outline.front()[0], outline.front()[1], colour);
  for (size_t i = 0; i + 1 < outline.size(); ++i)
    Band(tool.tip, outline[i][0], outline[i][1], outline[i + 1][0], outline[i + 1][1], colour);
  // The shank: as wide as the flutes' top, from there up, into the holder
  // when there is one.
  const double top = outline.back()[0], radius = std::max(outline.back()[1], 0.05);
  const double shankTop = tool.holder.empty() ? top + ShankLength(tool) : tool.holder.front().Lift;
  if (shankTop > top) {
    Band(tool.tip, top, radius, shankTop, radius, kShankColour);
    Disc(tool.tip, shankTop, radius, kShankColour);
  }
  // The holder's rings, each up to the next one's lift, the last a little
  // above its own (and over the tool it holds).
  for (size_t i = 0; i < tool.holder.size(); ++i) {
    const verify::THolderRing& ring = tool.holder[i];
    const double from = ring.Lift;
    const double to = i + 1 < tool.holder.size()
                          ? tool.holder[i + 1].Lift
                          : std::max(from + LastRingLength(ring), top);
    const double r = ring.Diameter / 2;
    Disc(tool.tip, from, r, kHolderColour);
    Band(tool.tip, from, r, to, r, kHolderColour);
    Disc(tool.tip, to, r, kHolderColour);
  }
  glPopAttrib();
}

}  // namespace simhost
