// The cameo relief of the benchmarks: an oval plaque with a raised rim, a
// head, a nose and a textured patch of hair on a flat background, centred
// on the origin, cut by the 35,000 feed moves of a 4 mm ball-nose raster
// (rows 0.3 mm apart, 57 points a row) on the stock -82,-92,-10 .. 82,90,0.
#pragma once

#include <cmath>
#include <string>

#include "shared/number_text.h"

namespace bench {

inline constexpr int kCameoRows = 600;
inline constexpr int kCameoPointsPerRow = 57;

// The relief's height under the tool tip at (x, y).
inline double CameoHeight(double x, double y) {
  const double e = (x / 65) * (x / 65) + (y / 80) * (y / 80);
  if (e > 1) return -6;
  if (e > 0.88) return -1;
  const double head = 3.2 * std::exp(-((x + 8) * (x + 8) / 900 + (y - 5) * (y - 5) / 1500));
  const double nose = 1.3 * std::exp(-((x - 20) * (x - 20) / 25 + (y - 8) * (y - 8) / 50));
  const double hair = 0.5 * std::sin(x / 2.5) * std::cos(y / 3.5) *
                      std::exp(-((x + 25) * (x + 25) / 300 + (y - 30) * (y - 30) / 400));
  return -4.5 + head + nose + hair;
}

// The raster's points row by row: visit(row, point, x, y, z), point 0 the
// start of the row at x -80, the last at x 80.
template <class Visit>
void ForEachCameoPoint(Visit visit) {
  for (int row = 0; row < kCameoRows; ++row) {
    const double y = -90 + row * 0.3;
    for (int i = 0; i <= kCameoPointsPerRow; ++i) {
      const double x = -80 + i * (160.0 / kCameoPointsPerRow);
      visit(row, i, x, y, CameoHeight(x, y));
    }
  }
}

// The raster as a G-code program (about 36,000 lines): each row a rapid
// over to its start, a rapid down to 1 mm above the stock, a plunge, the
// row's feed moves, and a retract straight up.
inline std::string CameoProgram() {
  std::string text = "(T1 D=4 CR=2 - ball end mill)\nG21 G90 G17 G94\nT1 M6\nS16000 M3\nG0 Z5\n";
  ForEachCameoPoint([&](int, int point, double x, double y, double z) {
    if (point == 0) {
      text += "G0 X" + shared::FormatFixed(x, 3) + " Y" + shared::FormatFixed(y, 3) +
              "\nG0 Z1\nG1 F2000 Z" + shared::FormatFixed(z, 4) + "\n";
      return;
    }
    text += "X" + shared::FormatFixed(x, 3) + " Z" + shared::FormatFixed(z, 4) + "\n";
    if (point == kCameoPointsPerRow) text += "G0 Z5\n";
  });
  return text + "M30\n";
}

}  // namespace bench
