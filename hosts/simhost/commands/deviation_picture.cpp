#include "deviation_picture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <QFontMetrics>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "overlay.h"

namespace simhost {

namespace {

constexpr int kMargin = 12;
constexpr int kLegendWidth = 18;

const char* const kVertexShader = R"(
varying vec3 normal;
varying vec2 sample;
uniform vec2 origin;
uniform vec2 texelsPerUnit;
uniform vec2 texels;
void main() {
  normal = gl_Normal;
  // Sample i lies at origin + i * cell, at the centre of texel i.
  sample = ((gl_Vertex.xy - origin) * texelsPerUnit + 0.5) / texels;
  gl_Position = ftransform();
}
)";

// Lit as the depth shading is (its Light), so that the relief reads the same.
const char* const kFragmentShader = R"(
uniform sampler2D colours;
varying vec3 normal;
varying vec2 sample;
void main() {
  gl_FragColor = vec4(texture2D(colours, sample).rgb * Light(normalize(normal)), 1.0);
}
)";

QColor ToQColor(const verify::TRgb& rgb) { return QColor(rgb[0], rgb[1], rgb[2]); }

}  // namespace

DeviationShading::~DeviationShading() {
  if (program_ != 0) glDeleteProgram(program_);
  if (colours_ != 0) glDeleteTextures(1, &colours_);
}

bool DeviationShading::Create(const verify::TSampleGrid& grid,
                              const verify::TDeviationColours& colours, std::string& error) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (grid.CellsX + 1 > largest || grid.CellsY + 1 > largest) {
    error = "the grid of " + std::to_string(grid.CellsX + 1) + " x " +
            std::to_string(grid.CellsY + 1) + " samples is larger than this OpenGL's textures (" +
            std::to_string(largest) + "); use a larger --cell for the deviation picture";
    return false;
  }
  program_ = LinkStockProgram("#version 120\n", kVertexShader, kFragmentShader, error);
  if (program_ == 0) return false;
  grid_ = grid;
  glGenTextures(1, &colours_);
  glBindTexture(GL_TEXTURE_2D, colours_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, grid.CellsX + 1, grid.CellsY + 1, 0, GL_RGB,
               GL_UNSIGNED_BYTE, colours.Colours.data());
  // Back to the default, which Qt's painter relies on for its glyphs.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void DeviationShading::Begin() const {
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colours_);
  glUniform1i(glGetUniformLocation(program_, "colours"), 0);
  glUniform2f(glGetUniformLocation(program_, "origin"), float(grid_.MinX), float(grid_.MinY));
  glUniform2f(glGetUniformLocation(program_, "texelsPerUnit"), float(1 / grid_.Cell),
              float(1 / grid_.Cell));
  glUniform2f(glGetUniformLocation(program_, "texels"), float(grid_.CellsX + 1),
              float(grid_.CellsY + 1));
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
}

void DeviationShading::End() const {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

void PaintDeviationLegend(QPainter& painter, double tolerance, double range, int width,
                          int height) {
  const QFontMetrics metrics(painter.font());
  const int barHeight = std::clamp(height / 2, 60, 320);
  const int labelWidth = metrics.horizontalAdvance(QStringLiteral("-000.000")) + 6;
  const int x = width - kMargin - labelWidth - kLegendWidth;
  const int barTop = kMargin + 2 * metrics.height() + 8;
  painter.setPen(QColor(40, 44, 52));
  painter.drawText(QRect(0, kMargin, width - kMargin, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("cut minus part, mm"));
  painter.drawText(QRect(0, kMargin + metrics.height() + 2, width - kMargin, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("excess up, gouge down"));
  // Deviation d lies at the fraction (range - d) / (2 range) down the bar.
  auto yOf = [&](double d) {
    return barTop + int(std::lround((range - d) / (2 * range) * barHeight));
  };
  QLinearGradient gradient(0, barTop, 0, barTop + barHeight);
  constexpr int kStops = 64;
  for (int i = 0; i <= kStops; ++i) {
    const double f = double(i) / kStops;
    gradient.setColorAt(f,
                        ToQColor(verify::DeviationColour(range - 2 * range * f, tolerance, range)));
  }
  painter.fillRect(x, barTop, kLegendWidth, barHeight, gradient);
  // The tolerance band as a solid block, whatever the gradient's steps.
  painter.fillRect(x, yOf(tolerance), kLegendWidth, std::max(1, yOf(-tolerance) - yOf(tolerance)),
                   ToQColor(verify::DeviationColour(0, tolerance, range)));
  painter.drawRect(x, barTop, kLegendWidth, barHeight);
  for (const verify::TLegendStop& stop : verify::DeviationLegend(tolerance, range)) {
    const int ty = yOf(stop.Deviation);
    // The tolerance's labels go beside the band's edges, clear of 0's.
    const bool edge = stop.Deviation != 0 && std::fabs(stop.Deviation) == tolerance;
    const int textY = edge && yOf(-tolerance) - yOf(tolerance) < 3 * metrics.height()
                          ? (stop.Deviation > 0 ? ty - metrics.height() / 2 : ty + metrics.height())
                          : ty + metrics.ascent() / 2 - 1;
    painter.drawLine(x + kLegendWidth, ty, x + kLegendWidth + 4, ty);
    painter.drawText(
        x + kLegendWidth + 6, textY,
        (stop.Deviation > 0 ? QStringLiteral("+") : QString()) + FormatLength(stop.Deviation));
  }
}

}  // namespace simhost
