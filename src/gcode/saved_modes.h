// M70 to M73: the modal state a program saves and restores, one saved
// state for each call level, as LinuxCNC's interpreter keeps them.
//
// M70 saves at the level that runs it, M73 saves and marks the state to be
// restored when the level is left (its return or endsub), M71 discards the
// level's saved state, M72 restores it and keeps it. Leaving a level always
// discards its saved state, so a caller's state is never restored by mistake
// from a later call.
#pragma once

#include <optional>
#include <vector>

#include "gcode/modal_state.h"

namespace gcode {

struct TSavedModes {
  TModalState Modes;  // the fields that RestoreModes copies back
  int32_t CoordinateSystem = 1;  // 1 (G54) to 9 (G59.3)
  bool Compensating = false;     // cutter compensation on
};

// Copies back what M72 restores: units, plane, distance and arc distance
// modes, feed mode and feed, spindle speed and whether it turns, retract
// mode and the tool length offset. The motion mode, the position, the tool
// and the canned cycle's words stay as they are.
void RestoreModes(const TModalState& saved, TModalState& current);

class TSavedModeLevels {
 public:
  // A call opens a level with nothing saved.
  void Enter();
  // Leaves the innermost call's level; returns its state when M73 asked
  // for it to be restored on the way out.
  std::optional<TSavedModes> Leave();

  void Save(const TSavedModes& modes, bool restoreOnLeaving);
  void Discard();
  // The state saved at the current level, or null.
  const TSavedModes* Saved() const;

 private:
  struct TLevel {
    std::optional<TSavedModes> Saved;
    bool RestoreOnLeaving = false;
  };
  std::vector<TLevel> levels_ = std::vector<TLevel>(1);
};

}  // namespace gcode
