// Measures the pictures that the hosts save: how much of a picture shows a
// colour. Qt's image classes only, so kept apart from the Qt-free support.
#pragma once

#include <QColor>
#include <QImage>

namespace test_support {

// Share of the picture's pixels within 3 of the colour in each channel.
double ShareOf(const QImage& image, const QColor& colour);

}  // namespace test_support
