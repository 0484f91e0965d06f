// G-code programs as input of every simhost command. A file is a toolpath
// stream when it starts like one (binary); anything that reads as text is
// a G-code program, whatever its name. A program is read, its diagnostics
// go to stderr as "FILE:LINE: message", and its galaxy is written as a
// temporary stream that the commands then use like any other.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "gcode/gcode_reader.h"
#include "simulation_arguments.h"
#include "temporary_file.h"

namespace simhost {

enum class InputKind { Stream, Program, Unreadable };

// Looks at the first bytes of the file: text (no NUL, no control codes but
// blanks and line ends) is a program.
InputKind DetectInput(const std::string& path);

// Whether ReadProgram prints the program's warnings and notes (its error
// is always printed).
enum class ProgramWarnings { Print, Keep };

// Reads the program of arguments.toolpath with the tools of --tool and
// --tools, and prints its diagnostics on stderr as "FILE:LINE: message".
// Returns kExitDone, kExitProgramError, kExitNoFile when the file cannot be
// read, or kExitBadArguments for a bad --tool or tools file.
int ReadProgram(Command command, const SimulationArguments& arguments,
                gcode::TGcodeProgram& program, ProgramWarnings warnings);

// The radius of the widest of the program's tools, at its cutting height.
double LargestToolRadius(const gcode::TGcodeProgram& program);

// A stream file in the temporary directory, removed with the object (and
// on an interrupt; see temporary_file.h).
class TemporaryToolpath {
 public:
  bool Write(const objects::TCommonGalaxy& galaxy, std::string& error);
  const std::string& Path() const { return file_.Path(); }
  // The program the stream was converted from, and what each of its
  // entities came from (empty for a stream given as it is).
  void SetProgram(const std::string& path, std::vector<gcode::TEntityOrigin> origins,
                  gcode::TLengthUnits units) {
    programPath_ = path;
    origins_ = std::move(origins);
    units_ = units;
  }
  const std::string& ProgramPath() const { return programPath_; }
  const std::vector<gcode::TEntityOrigin>& Origins() const { return origins_; }
  std::vector<gcode::TEntityOrigin> TakeOrigins() { return std::move(origins_); }
  // The units its lengths are printed in.
  gcode::TLengthUnits Units() const { return units_; }

 private:
  TemporaryFile file_;
  std::string programPath_;
  std::vector<gcode::TEntityOrigin> origins_;
  gcode::TLengthUnits units_ = gcode::TLengthUnits::Millimetre;
};

// The counts that make the grid spacing about Cell for the stock of the
// request: the longer side governs.
void CountsForCell(double cell, simulation::TSimulationRequest& request);

// Turns a program given as the toolpath of a simulating command into a
// temporary stream: reads it (exit 6 on an error), turns --stock and --cell
// from the options' units into millimetres, settles --stock auto and
// --cell, warns about a stock that cannot be meant, and points
// arguments.toolpath at the stream, which keeps the program's record of its
// entities. The commands whose cut runs inside the library (render, view)
// have the rapids that cut material reported here; the others watch their
// own cut for them. A stream input passes unchanged
// (program options on it are an error). Returns the exit status, kExitDone
// to go on. keep, when given, receives the program read (its motions and
// their lines, not its galaxy); it stays empty for a stream.
int PrepareToolpath(Command command, SimulationArguments& arguments, TemporaryToolpath& temporary,
                    gcode::TGcodeProgram* keep = nullptr);

}  // namespace simhost
