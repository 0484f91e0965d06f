// M70 to M73 of TInterpreter: the modal state saved at each call level and
// restored by M72, or by the return of a call whose subroutine ran M73.
#include "gcode/interpreter.h"

namespace gcode {

void TInterpreter::RunSavedModes(const TBlock& block) {
  for (const TMCode m : block.MCodes) {
    switch (m) {
      case kM70:
      case kM73:
        savedModes_.Save({state_, parameters_.ActiveCoordinateSystem(), compensation_.On()},
                         m == kM73);
        break;
      case kM71:
        savedModes_.Discard();
        break;
      case kM72: {
        const TSavedModes* saved = savedModes_.Saved();
        if (!saved) Fail("M72 has no modal state to restore: no M70 or M73 at this call level");
        RestoreSavedModes(*saved);
        break;
      }
      default:
        break;
    }
  }
}

void TInterpreter::FollowCallLevel(int32_t levelBefore) {
  const int32_t level = oWords_.CallLevel();
  if (level > levelBefore) savedModes_.Enter();
  if (level < levelBefore) {
    if (const std::optional<TSavedModes> saved = savedModes_.Leave()) RestoreSavedModes(*saved);
  }
}

void TInterpreter::RestoreSavedModes(const TSavedModes& saved) {
  RestoreModes(saved.Modes, state_);
  parameters_.SetNumbered(kActiveCoordinateSystem, saved.CoordinateSystem);
  if (!saved.Compensating && compensation_.On()) {
    compensation_.Stop(cursor_.Current + 1);
  } else if (saved.Compensating && !compensation_.On()) {
    Warn("cutter compensation saved on is not turned on again by the restore of the modal state");
  }
}

}  // namespace gcode
