// The findings of a run as the viewer lists them and marks them on the
// timeline: collisions of the shank, the holder and the fixtures, gouges
// and the excess against the part (from verify), and rapids through the
// stock, each at the moment its line is done and, where it has one, with
// its place on the stock. They are listed as `simhost verify` prints them:
// collisions, gouges, excess, rapids, the worst of each kind first.
#pragma once

#include <vector>

#include "playback_bar.h"
#include "playback_program.h"
#include "simulation/rapid_check.h"
#include "verify/findings.h"

namespace simhost {

std::vector<PlaybackBar::Mark> FindingMarks(const PlaybackProgram& playback,
                                            const verify::TVerifyFindings& findings,
                                            const std::vector<simulation::TRapidCut>& rapidCuts);

}  // namespace simhost
