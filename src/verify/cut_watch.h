// What the cut does besides its final heights, measured motion by motion on
// the driver's walk (simulation/cut_observer.h), in its batches on all
// threads: collisions of the shank above the flutes, of the holder's rings
// and with the fixtures, feed moves through air, and the material each tool
// removes with its largest removal rate. Rapids that remove material are
// the simulation's rapid check's (simulation/rapid_check.h), handed to
// Report, so that one rule finds them and each is reported once.
//
// The stock before a motion is what it collides with: the flutes cut what
// lies below the tip plus the cutting height H, but material higher than
// that within the tool's radius rubs the shank, and material higher than a
// holder ring's lift within the ring's radius is inside the holder. These
// are the clearances of cylinders along the motion's path that the cut
// measures.
// Fixtures are boxes that the tool's column (its radius, from the tip up)
// and the holder's rings must never reach, whether or not they cut.
//
// Nothing here knows of G-code: the caller gives each motion's line, tool
// and time at its feed, by the walk's index.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "simulation/cut_observer.h"
#include "simulation/rapid_check.h"
#include "simulation/stock.h"
#include "verify/findings.h"
#include "verify/machine_setup.h"

namespace verify {

struct TMotionFacts {
  int32_t Line = 0;
  // 0: unknown; the watcher then numbers the tools in the order they cut.
  int32_t Tool = 0;
  double Minutes = 0;  // at its feed; 0 for a rapid or when unknown
  double Bulge = 0;    // an arc's (tan of a quarter of its sweep), for its path
};

class TCutWatch : public simulation::TCutObserver {
 public:
  // facts[i] describes motion i of the walk; motions past its end get line
  // i + 1 and no time.
  TCutWatch(std::vector<TMotionFacts> facts, TMachineSetup setup);

  bool Measures(const simulation::TCutMotion& motion, const simulation::TCutSetting& setting,
                std::vector<simulation::TClearanceProbe>& probes) override;
  void Measured(const simulation::TCutMotion& motion,
                const simulation::TMotionFigures& figures) override;

  // Fills findings' collisions (deepest first, one per line and kind, the
  // rapid cuts of the same walk among them), air cutting and tools.
  void Report(TVerifyFindings& findings,
              const std::vector<simulation::TRapidCut>& rapidCuts = {}) const;

  // Depths at or below this are not collisions: max(0.01 mm, a quarter cell).
  static double CollisionDepth(double cell);
  // A feed move that lowers no sample by more than this cuts air.
  static constexpr double kAirDepth = 0.001;  // mm

 private:
  TMotionFacts FactsOf(const simulation::TCutMotion& motion) const;
  // The tip's path of the motion as a polyline (an arc's chords).
  std::vector<shared::TPoint3D> Path(const simulation::TCutMotion& motion, double cell) const;
  void CheckFixtures(const std::vector<shared::TPoint3D>& path, double cell, double radius,
                     double lift, int32_t line);
  void AddCollision(int32_t line, TCollisionKind kind, double depth, double x, double y,
                    std::map<std::pair<int32_t, TCollisionKind>, TCollisionFinding>& into) const;

  std::vector<TMotionFacts> facts_;
  TMachineSetup setup_;
  double cell_ = 0;
  const simulation::TToolGeometry* tool_ = nullptr;
  // Per motion measured and not yet handed its figures, in walk order:
  // its tool's number, and whether its first cylinder is the shank.
  struct TPending {
    int32_t ToolOrdinal = 0;
    bool Shank = false;
  };
  std::deque<TPending> pending_;
  int32_t toolOrdinal_ = 0;
  std::map<std::pair<int32_t, TCollisionKind>, TCollisionFinding> collisions_;
  TAirCutting air_;
  double feedMinutes_ = 0;
  std::vector<TToolRemoval> tools_;
};

}  // namespace verify
