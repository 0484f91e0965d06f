// The operations of a program as a machinist reads a CAM post's output:
// the stretches of the program that one operation of the CAM job made.
// An operation starts
// - at a line that holds nothing but a comment naming an operation, as the
//   common posts write one before each block of motions: "(Operation:
//   Pocket 1)", "(OP2: Face)", "(begin operation: Profile)", "(Toolpath:
//   Adaptive)", or the same after ";" (an N number may come first);
// - and, where no such comment came since the last motion, at the first
//   motion of another tool (a tool change without a comment starts an
//   operation of its own, named after the tool).
// The motions before any of these belong to the first operation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "playback_program.h"

namespace simhost {

struct ProgramOperation {
  // The comment's text after its keyword ("Pocket 1"; all of it for "OP2:
  // Face"), or "T<n>".
  std::string name;
  int32_t firstLine;  // the comment's line, or the first motion's
  int32_t lastLine;   // the last motion's line
};

struct ProgramOperations {
  std::vector<ProgramOperation> operations;  // in program order
  // The operation of every motion, by the walk's index.
  std::vector<int32_t> ofMotion;
};

// Whether a program line is a comment that starts an operation, and its name.
bool IsOperationComment(std::string_view line, std::string& name);

// text: the program's text, whose lines the motions' lines number from 1.
ProgramOperations FindOperations(std::string_view text, const std::vector<PlaybackMotion>& motions);

}  // namespace simhost
