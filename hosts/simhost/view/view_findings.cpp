/*
 * Turns the findings and rapid cuts of one run into a single list of timeline marks, appended kind
 * by kind in the order their sources hold them. Nothing is sorted here, so a mark's place in the
 * list, counted from 1, is the number ViewerWindow::ChooseFinding looks it up by.
 */
#include "view_findings.h"

#include <string>

#include "overlay.h"

namespace simhost {

namespace {

QString Mm(double value) { return FormatLength(value); }

// When that line's last motion is done; the end of the run for a line that
// moves nothing (an entity number of a stream, line 0).
double DoneAt(const PlaybackProgram& playback, int32_t line) {
  // A negative index means the line has no motion; it is tested before the cast to size_t, which
  // would turn -1 into a huge index.
  const int64_t last = playback.LastOfLine(line);
  return last >= 0 ? playback.Motions()[size_t(last)].end : playback.Seconds();
}

}  // namespace

std::vector<PlaybackBar::Mark> FindingMarks(const PlaybackProgram& playback,
                                            const verify::TVerifyFindings& findings,
                                            const std::vector<simulation::TRapidCut>& rapidCuts) {
  std::vector<PlaybackBar::Mark> marks;
  for (const verify::TCollisionFinding& c : findings.Collisions) {
    // Rapids come from the rapid check, as without verify's checks.
    if (c.Kind == verify::TCollisionKind::Rapid) continue;
    marks.push_back({DoneAt(playback, c.Line),
                     QStringLiteral("line %1: %2 collision %3 mm deep at X%4 Y%5")
                         .arg(c.Line)
                         .arg(QString::fromLatin1(verify::CollisionKindName(c.Kind).data(),
                                                  qsizetype(verify::CollisionKindName(c.Kind).size())))
                         .arg(Mm(c.Depth), Mm(c.X), Mm(c.Y)),
                     c.Line, true, c.X, c.Y});
  }
  for (const verify::TGougeFinding& g : findings.Gouges) {
    marks.push_back({DoneAt(playback, g.Line),
                     QStringLiteral("line %1: gouge %2 mm at X%3 Y%4")
                         .arg(g.Line)
                         .arg(Mm(g.Depth), Mm(g.X), Mm(g.Y)),
                     g.Line, true, g.X, g.Y});
  }
  if (findings.HasPart && findings.Excess.Area > 0) {
    const verify::TExcessFinding& e = findings.Excess;
    marks.push_back({playback.Seconds(),
                     QStringLiteral("excess up to %1 mm at X%2 Y%3, %4 mm² left")
                         .arg(Mm(e.Max), Mm(e.X), Mm(e.Y), Mm(e.Area)),
                     0, true, e.X, e.Y});
  }
  for (const simulation::TRapidCut& cut : rapidCuts) {
    // Motion is used as an index into the playback's motions, so a cut outside 0 to Count() - 1
    // gets no mark.
    if (cut.Motion < 0 || cut.Motion >= playback.Count()) continue;
    const PlaybackMotion& motion = playback.Motions()[size_t(cut.Motion)];
    // Without a place the zeros are no coordinates, and choosing the mark clears the place shown
    // on the stock.
    marks.push_back({motion.end,
                     QStringLiteral("line %1: rapid cuts %2 mm deep").arg(motion.line).arg(Mm(cut.Depth)),
                     motion.line, false, 0, 0});
  }
  return marks;
}

}  // namespace simhost
