// Cutter radius compensation (G41, G42, G41.1, G42.1 and G40) as LinuxCNC's
// interpreter makes it: a motion sink between the interpreter and the next
// sink that moves the programmed path of the XY plane aside by the tool's
// radius, to the left (G41) or the right (G42) of the direction of travel.
//
// - The entry: the first move after compensation is turned on goes from
//   the programmed point to the offset end of that move (for a line, the
//   point a radius to the side of its end; for an arc, the compensated arc
//   through the start); it must be longer than the radius.
// - Each later move is offset by the radius and joined to the one before:
//   a convex corner gets an arc about the programmed corner (a G0 goes
//   straight to the arc's end instead), a concave corner moves the end of
//   the moves before it to where the two offset paths meet. That end is
//   only known once the next move is read, so the last move with an XY
//   part, and every Z-only move and dwell after it, wait in a queue until
//   then; a program stop sends them on as they stand.
// - A concave corner that cannot be reached without gouging (the offset
//   end would turn a line back or lengthen an arc), an arc smaller than the
//   tool on its inside, and an entry or entry arc no longer than the radius
//   are errors on the line being read when they are found.
// - G40 sends the queue on ending where the tool stands; the next move
//   (the exit) goes straight from there to its programmed end, and an arc
//   as that move is an error.
//
// Positions are millimetres (tool tip, machine coordinates). Compensation
// runs only in the XY plane: the interpreter refuses it elsewhere, and
// refuses what LinuxCNC refuses while it is on (tool changes, plane and
// offset changes, canned cycles, ...).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gcode/block.h"
#include "gcode/modal_state.h"
#include "gcode/motion_sink.h"

namespace gcode {

enum class TCompensationSide { Left, Right };

// The diameter (mm) a tool's shape gives, or nullopt when no shape was given for it.
using TToolDiameter = std::function<std::optional<double>(int32_t tool)>;

// What G41, G42, G41.1 or G42.1 of a block asks for.
struct TCompensationRequest {
  TCompensationSide Side = TCompensationSide::Left;
  double Radius = 0;  // mm; negative takes the other side
  int32_t Tool = 0;   // whose diameter it is (G41/G42), or the tool in the spindle (G41.1/G42.1)
};

// Reads the D (and L) word of Code in the block: G41/G42 take the tool of
// D (a whole number; D0 or none: the tool in the spindle, whose shape may
// be the default one), G41.1/G42.1 a diameter D in program units, and an
// orientation L only on a lathe, which is refused. Errors on Line.
TCompensationRequest ReadCompensation(TGCode code, const TBlock& block, const TModalState& state,
                                      const TToolDiameter& diameterOf, int32_t line);

// What LinuxCNC refuses in a block while compensation is on (a tool change,
// a change of plane, coordinate system, offsets, tool length or path
// control, G53, G28/G30, canned cycles, overrides): the message, or "".
// ActiveSystem is the coordinate system in use (1 for G54 ... 9 for G59.3).
std::string RefusedWhileCompensating(const TBlock& block, const TModalState& state,
                                     int activeSystem);

// Where a program turned compensation on, for its description.
struct TCompensationUse {
  int32_t Line = 0;
  int32_t Tool = 0;  // in the spindle
  TCompensationSide Side = TCompensationSide::Left;
  double Radius = 0;  // mm, as used (never negative)
};

class TCutterCompensation final : public TMotionSink {
 public:
  // Next: where the motions go; Start: where the tool stands.
  TCutterCompensation(TMotionSink& next, const TPoint3D& start);

  // G41/G42 at the programmed point Programmed (where the interpreter
  // stands), with the tool's radius in millimetres; a negative radius takes
  // the other side. Errors on Line when compensation is already on.
  // Returns the side it compensates on.
  TCompensationSide Start(TCompensationSide side, double radius, const TPoint3D& programmed,
                          int32_t line);
  // G40: the queue goes on, ending where the tool stands.
  void Stop(int32_t line);
  // Sends the queue on as it stands (a program stop, the end of the program).
  void Flush();
  bool On() const { return on_; }
  // Where the tool stands after the motions sent on: after G40 and before
  // the exit move, a radius aside from the programmed point.
  const TPoint3D& ToolAt() const { return sent_; }

  void Traverse(const TPoint3D& to, const TMoveSource& source) override;
  void Feed(const TPoint3D& to, const TMoveSource& source) override;
  void Arc(const TArcPath& arc, const TMoveSource& source) override;
  void Dwell(double seconds, const TMoveSource& source) override;

 private:
  enum class TMoveKind { Traverse, Feed };

  // A motion waiting for the corner after it.
  struct TQueued {
    enum class TKind { Traverse, Feed, Arc, Dwell };
    TKind Kind = TKind::Feed;
    TPoint3D End;
    double DirectionX = 0, DirectionY = 0;  // a line's direction as queued, to see it turn back
    double CentreX = 0, CentreY = 0;        // an arc's
    bool Clockwise = false;
    int64_t Turns = 1;
    double ProgrammedSweep = 0;  // an arc's sweep as programmed; 0 for a corner arc
    double Seconds = 0;
    TMoveSource Source;
  };

  bool Compensating() const { return on_ && radius_ > 0; }
  void Straight(const TPoint3D& to, TMoveKind kind, const TMoveSource& source);
  void StraightEntry(const TPoint3D& to, TMoveKind kind, const TMoveSource& source);
  void StraightAfter(const TPoint3D& to, TMoveKind kind, const TMoveSource& source);
  void ArcEntry(const TArcPath& arc, const TMoveSource& source);
  void ArcAfter(const TArcPath& arc, const TMoveSource& source);
  // The concave corner before a line (or an arc) reached from the previous
  // move: where the tool meets the new offset path.
  void MeetLineFromArc(double directionAngle, const TMoveSource& source, double& x,
                       double& y) const;
  void MeetArcFromLine(const TArcPath& arc, double beta, double theta, const TMoveSource& source,
                       double& x, double& y) const;
  void MeetArcFromArc(const TArcPath& arc, const TMoveSource& source, double& x, double& y) const;

  void QueueLine(TMoveKind kind, const TPoint3D& end, double dx, double dy,
                 const TMoveSource& source);
  void QueueArc(const TPoint3D& end, double cx, double cy, bool clockwise, int64_t turns,
                double programmedSweep, const TMoveSource& source);
  // Moves the end of every queued motion to (x, y), checks that none turns
  // back or grows, and sends them on.
  void MoveQueueEndAndSend(double x, double y, int32_t line);
  void Send();
  void Push(const TQueued& queued);
  void SetQueueStart(double x, double y);
  bool ToolInside(bool clockwise) const;
  [[noreturn]] void Fail(int32_t line, const std::string& message) const;

  TMotionSink& next_;
  bool on_ = false;
  TCompensationSide side_ = TCompensationSide::Left;
  double radius_ = 0;
  bool firstMove_ = true;    // the entry move is still to come
  bool arcRefused_ = false;  // the move after G40 must be straight
  TPoint3D programmed_;      // the end of the last programmed move
  TPoint3D current_;         // where the tool ends after the queue
  TPoint3D sent_;            // where the last motion sent on ended
  std::vector<TQueued> queue_;
  double queueStartX_ = 0, queueStartY_ = 0;  // where the first queued motion starts
  bool queueStartKnown_ = false;
};

}  // namespace gcode
