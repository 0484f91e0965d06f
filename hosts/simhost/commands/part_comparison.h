// The design part of `verify` and `render --part`: read with the command's
// own errors (exit 7 for a missing model, else 2, both naming the file and
// the reader's reason), warned about when it lies away from the stock, and
// compared with the stock cut in this process.
#pragma once

#include "commands.h"
#include "in_process_simulation.h"
#include "simulation_arguments.h"
#include "simulation_check.h"
#include "verify/deviation_colour.h"
#include "verify/part_mesh.h"
#include "verify/part_raster.h"

namespace simhost {

// Reads --part for a grid of this cell and warns when it lies outside the
// stock of the request. Returns the exit status.
int ReadPart(Command command, const SimulationArguments& arguments, double cell,
             verify::TPartMesh& part);

// --tolerance, or its default for the cell.
double ToleranceFor(const VerifyArguments& options, double cell);

// Cuts the prepared run in this process (no summary: the command prints its
// own) and colours every sample by its deviation from the part.
int CutDeviationColours(Command command, const SimulationArguments& prepared,
                        const CheckedSimulation& checked, const verify::TPartMesh& part,
                        verify::TSampleGrid& grid, verify::TDeviationColours& colours);

}  // namespace simhost
