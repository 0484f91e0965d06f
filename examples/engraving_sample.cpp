// The word "ARCS" engraved 1 deep by a 60° V-shaped tool inside a frame and
// two scroll borders 0.5 deep. The scrolls alternate counter-clockwise and
// clockwise half circles; "C" is one long counter-clockwise arc; "S" joins a
// counter-clockwise bowl to a clockwise one; "R" has a clockwise bowl.
#include <cmath>

#include "sample_catalogue.h"
#include "sample_shapes.h"

namespace examples {

namespace {

using shared::TPoint3F;

constexpr float kLetterZ = -1.0f, kBorderZ = -0.5f;
constexpr float kBase = 12, kTop = 28, kMiddle = 20;
constexpr float kGap = 5;

// Bulge of an arc sweeping the given angle (negative: clockwise).
float BulgeOf(double degrees) {
  return static_cast<float>(std::tan(degrees * 3.14159265358979323846 / 180 / 4));
}

// Each letter starts at x and returns its width.
float LetterA(objects::TToolpathBuilder& b, float x) {
  const float z = kLetterZ;
  b.BeginChain().Polyline({{x, kBase, z}, {x + 6, kTop, z}, {x + 12, kBase, z}}).EndChain();
  const float bar = kBase + 5, inset = 6 * 5 / (kTop - kBase);
  b.BeginChain().Line({x + inset, bar, z}, {x + 12 - inset, bar, z}).EndChain();
  return 12;
}

float LetterR(objects::TToolpathBuilder& b, float x) {
  const float z = kLetterZ, bowl = kTop - 8;
  b.BeginChain();
  b.Polyline({{x, kBase, z}, {x, kTop, z}, {x + 5, kTop, z}});
  b.Arc({x + 5, kTop, z}, {x + 5, bowl, z}, BulgeOf(-180));
  b.Line({x + 5, bowl, z}, {x, bowl, z});
  b.EndChain();
  b.BeginChain().Line({x + 4, bowl, z}, {x + 10, kBase, z}).EndChain();
  return 10;
}

float LetterC(objects::TToolpathBuilder& b, float x) {
  const float r = 8, cx = x + r;
  b.BeginChain();
  b.Arc(OnCircle(cx, kMiddle, r, 45, kLetterZ), OnCircle(cx, kMiddle, r, 315, kLetterZ),
        BulgeOf(270));
  b.EndChain();
  return r + r * static_cast<float>(std::cos(3.14159265358979323846 / 4));
}

float LetterS(objects::TToolpathBuilder& b, float x) {
  const float r = 4, cx = x + 5;
  const TPoint3F joint{cx, kMiddle, kLetterZ};
  b.BeginChain();
  b.Arc(OnCircle(cx, kMiddle + r, r, 20, kLetterZ), joint, BulgeOf(250));
  b.Arc(joint, OnCircle(cx, kMiddle - r, r, 200, kLetterZ), BulgeOf(-250));
  b.EndChain();
  return 10;
}

// Half circles of the given diameter from x0 to x1 along y, alternately
// below (counter-clockwise) and above (clockwise) the line.
void Scroll(objects::TToolpathBuilder& b, float x0, float x1, float y, float diameter) {
  const int arcs = static_cast<int>(std::lround((x1 - x0) / diameter));
  b.BeginChain();
  for (int i = 0; i < arcs; ++i) {
    const float from = x0 + i * diameter;
    b.Arc({from, y, kBorderZ}, {from + diameter, y, kBorderZ}, i % 2 == 0 ? 1.0f : -1.0f);
  }
  b.EndChain();
}

}  // namespace

std::unique_ptr<objects::TCommonGalaxy> BuildEngravingSample() {
  objects::TToolpathBuilder builder;
  builder.BeginGroup("Engraving", 2, objects::MakeTool(3, 6, 30, 0, 0, 1, "V 60"));
  builder.BeginChain();
  RoundedRectangle(builder, 3, 3, 87, 37, 3, kBorderZ);
  builder.EndChain();
  Scroll(builder, 10, 80, 7.5f, 5);
  Scroll(builder, 10, 80, 32.5f, 5);

  constexpr float kWordWidth = 12 + 10 + 13.657f + 10 + 3 * kGap;
  float x = (90 - kWordWidth) / 2;
  x += LetterA(builder, x) + kGap;
  x += LetterR(builder, x) + kGap;
  x += LetterC(builder, x) + kGap;
  LetterS(builder, x);
  return builder.Build();
}

}  // namespace examples
