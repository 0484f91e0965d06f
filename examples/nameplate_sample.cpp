// A version 4 file: the narrow layout carries no tool, so its group is cut
// with the default tool of a group (a 1 mm flat end mill cutting 2 high).
// The nameplate has a rounded border groove and the word "TORVIX" in single
// strokes, all 0.4 deep.
#include "sample_catalogue.h"
#include "sample_shapes.h"

namespace examples {

namespace {

constexpr float kZ = -0.4f;
constexpr float kBase = 6, kTop = 16;
constexpr float kWidth = 6, kGap = 2.5f;

void LetterT(objects::TToolpathBuilder& b, float x) {
  b.BeginChain().Line({x, kTop, kZ}, {x + kWidth, kTop, kZ}).EndChain();
  b.BeginChain().Line({x + 3, kTop, kZ}, {x + 3, kBase, kZ}).EndChain();
}

// A stadium traced clockwise: up the left side, over the top, down the
// right side, under the bottom.
void LetterO(objects::TToolpathBuilder& b, float x) {
  const float low = kBase + 3, high = kTop - 3;
  b.BeginChain();
  b.Line({x, low, kZ}, {x, high, kZ});
  b.Arc({x, high, kZ}, {x + kWidth, high, kZ}, -1.0f);
  b.Line({x + kWidth, high, kZ}, {x + kWidth, low, kZ});
  b.Arc({x + kWidth, low, kZ}, {x, low, kZ}, -1.0f);
  b.EndChain();
}

void LetterR(objects::TToolpathBuilder& b, float x) {
  const float bowl = kTop - 5;
  b.BeginChain();
  b.Polyline({{x, kBase, kZ}, {x, kTop, kZ}, {x + 3, kTop, kZ}});
  b.Arc({x + 3, kTop, kZ}, {x + 3, bowl, kZ}, -1.0f);
  b.Line({x + 3, bowl, kZ}, {x, bowl, kZ});
  b.EndChain();
  b.BeginChain().Line({x + 2.5f, bowl, kZ}, {x + kWidth, kBase, kZ}).EndChain();
}

void LetterV(objects::TToolpathBuilder& b, float x) {
  b.BeginChain().Polyline({{x, kTop, kZ}, {x + 3, kBase, kZ}, {x + kWidth, kTop, kZ}}).EndChain();
}

void LetterI(objects::TToolpathBuilder& b, float x) {
  b.BeginChain().Line({x + 1, kTop, kZ}, {x + 5, kTop, kZ}).EndChain();
  b.BeginChain().Line({x + 3, kTop, kZ}, {x + 3, kBase, kZ}).EndChain();
  b.BeginChain().Line({x + 1, kBase, kZ}, {x + 5, kBase, kZ}).EndChain();
}

void LetterX(objects::TToolpathBuilder& b, float x) {
  b.BeginChain().Line({x, kTop, kZ}, {x + kWidth, kBase, kZ}).EndChain();
  b.BeginChain().Line({x, kBase, kZ}, {x + kWidth, kTop, kZ}).EndChain();
}

}  // namespace

std::unique_ptr<objects::TCommonGalaxy> BuildNameplateSample() {
  objects::TToolpathBuilder builder(4.0f);
  builder.BeginGroup("Nameplate", 1);
  builder.BeginChain();
  RoundedRectangle(builder, 2, 2, 58, 20, 3, kZ);
  builder.EndChain();
  void (*const letters[])(objects::TToolpathBuilder&, float) = {LetterT, LetterO, LetterR,
                                                                LetterV, LetterI, LetterX};
  float x = (60 - (6 * kWidth + 5 * kGap)) / 2;
  for (auto letter : letters) {
    letter(builder, x);
    x += kWidth + kGap;
  }
  return builder.Build();
}

}  // namespace examples
