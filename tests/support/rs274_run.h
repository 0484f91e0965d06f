// LinuxCNC's standalone interpreter as a test oracle: runs `rs274 -g` on a
// program (with a tool table when tools are given) and reads back its
// canonical motions in millimetres.
//
// Each run has a folder of its own that is also its HOME: rs274 shares its
// tool table through a file in $HOME, and runs that share one were seen to
// crash or to read an empty table. Its tool table holds diameters in inches
// whatever the program's units; Rs274Tool takes millimetres and converts.
// rs274 prints four decimals in the program's units, so compare programs
// written in G21 when 0.001 mm matters (four decimals of an inch are
// 0.00254 mm). Its machine starts at X0 Y0 Z0 with offsets zero; the
// positions it prints in the program's coordinates are read back in the
// machine's, its coordinate system and G92 offsets added.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host_test {

struct Rs274Tool {
  int number = 0;
  double diameterMm = 0;
};

struct Rs274Point {
  double x = 0, y = 0, z = 0;
};

struct Rs274Motion {
  enum class Kind { Traverse, Feed, Arc, Probe, Dwell };
  Kind kind = Kind::Feed;
  Rs274Point end;  // mm (Dwell: where the tool stands)
  // Arc: the centre in the arc's plane, its coordinate along the plane's
  // normal that of the end; turns > 0 counter-clockwise about the normal
  // (1 = less than one full turn), < 0 clockwise.
  Rs274Point centre;
  int turns = 0;
  int plane = 17;      // 17, 18 or 19: the plane selected when it was made
  double seconds = 0;  // Dwell
  int canonLine = 0;   // its line number in rs274's output
};

struct Rs274Result {
  int status = -1;  // rs274's exit status; 0 when the program ran to its end
  bool timedOut = false;
  std::vector<Rs274Motion> motions;   // in program order
  std::vector<std::string> comments;  // COMMENT("...") texts, e.g. compensation on and off
  // When the program failed: rs274's message and the text of the block it
  // was reading; errorLine is that block's line in the program (1-based),
  // 0 when the text is not found on exactly one line.
  std::string error;
  std::string errorBlock;
  int errorLine = 0;
  std::string canon;  // the whole canonical output, for failure messages
  std::string err;    // the whole standard error
};

// Why the oracle cannot run here (rs274 not installed), or nullopt when it can.
// Tests skip with this text.
std::optional<std::string> Rs274Missing();

// A file beside the program, such as a subroutine NAME.ngc that the
// program calls without defining it.
struct Rs274File {
  std::string name;
  std::string text;
};

// Runs the program (its text) through rs274 in a folder of its own, with
// the files beside it; tools become its tool table.
Rs274Result RunRs274(const std::string& program, const std::vector<Rs274Tool>& tools = {},
                     const std::vector<Rs274File>& files = {});

// Reads rs274's canonical output (stdout of -g) into the result's motions
// and comments; the lengths are converted to millimetres as its
// USE_LENGTH_UNITS lines say.
void ReadRs274Canon(const std::string& canon, Rs274Result& result);

}  // namespace host_test
