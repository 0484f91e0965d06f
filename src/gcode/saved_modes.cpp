#include "gcode/saved_modes.h"

namespace gcode {

void RestoreModes(const TModalState& saved, TModalState& current) {
  current.UnitFactor = saved.UnitFactor;
  current.Distance = saved.Distance;
  current.ArcDistance = saved.ArcDistance;
  current.Plane = saved.Plane;
  current.FeedMode = saved.FeedMode;
  current.Feed = saved.Feed;
  current.Spindle = saved.Spindle;
  current.SpindleTurning = saved.SpindleTurning;
  current.Retract = saved.Retract;
  current.ToolLength = saved.ToolLength;
  current.ToolLengthOn = saved.ToolLengthOn;
}

void TSavedModeLevels::Enter() { levels_.emplace_back(); }

std::optional<TSavedModes> TSavedModeLevels::Leave() {
  // The outermost level is the program's own; it is never left.
  if (levels_.size() < 2) return std::nullopt;
  TLevel left = std::move(levels_.back());
  levels_.pop_back();
  if (!left.RestoreOnLeaving) return std::nullopt;
  return std::move(left.Saved);
}

void TSavedModeLevels::Save(const TSavedModes& modes, bool restoreOnLeaving) {
  TLevel& level = levels_.back();
  level.Saved = modes;
  // An M70 after an M73 keeps the restore on leaving that M73 asked for.
  level.RestoreOnLeaving = level.RestoreOnLeaving || restoreOnLeaving;
}

void TSavedModeLevels::Discard() { levels_.back().Saved.reset(); }

const TSavedModes* TSavedModeLevels::Saved() const {
  const TLevel& level = levels_.back();
  return level.Saved ? &*level.Saved : nullptr;
}

}  // namespace gcode
