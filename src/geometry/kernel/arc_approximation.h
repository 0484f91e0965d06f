// Approximation of arcs by straight chords.
#pragma once

#include <cstdint>

#include "geometry/kernel/arcs.h"
#include "geometry/kernel/points.h"

namespace kernel {

// Receives the chords of an approximated arc, in the arc's direction. A chain
// appends each as a new line entity; the simulation may cut them directly.
class TLineSink {
 public:
  virtual void AppendLine(const TPoint3F& from, const TPoint3F& to) = 0;

 protected:
  ~TLineSink() = default;
};

// Most chords one arc is split into; a chord tolerance far below the radius
// (or a sweep far beyond a full turn) is capped here instead of allocating
// without bound.
inline constexpr int64_t kMaxArcChords = 65536;

// Appends the chords of the arc at height z, from its start point to its end
// point, each deviating from the arc by at most chordTol; every point is
// rounded to single precision and no chord shorter than 0.001 in every
// coordinate is appended. An arc of radius below minRadius becomes one chord,
// and so does any arc when chordTol is not positive.
void TessellateArc(const TArcData& arc, TLineSink& chain, double z, double minRadius,
                   double chordTol);

// The chords of the arc from (x1, y1) to (x2, y2) with the given bulge, or one
// line between the two points (even when they coincide) when the bulge does
// not describe a usable arc.
void AddBulgeSegment(TLineSink& chain, double x1, double y1, double x2, double y2, double z,
                     double bulge, double minRadius, double chordTol);

}  // namespace kernel
