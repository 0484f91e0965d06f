#include "support/picture_share.h"

#include <cstdlib>

namespace test_support {

namespace {
// How far each channel may stray, for the rounding of a saved picture.
constexpr int kChannelTolerance = 3;
}  // namespace

double ShareOf(const QImage& image, const QColor& colour) {
  size_t matching = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      matching += std::abs(p.red() - colour.red()) <= kChannelTolerance &&
                  std::abs(p.green() - colour.green()) <= kChannelTolerance &&
                  std::abs(p.blue() - colour.blue()) <= kChannelTolerance;
    }
  }
  return double(matching) / (double(image.width()) * image.height());
}

}  // namespace test_support
