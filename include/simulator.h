/* The export of libSimulator.so: simulate the toolpath that the host wrote as
 * mail.sim into the mail directory, cutting a stock between StockMin (its
 * floor at MinZ) and StockMax (its top at MaxZ) on a grid chosen from the
 * larger of the two counts, and draw the machined stock into the OpenGL
 * context current on the calling thread. The file is deleted afterwards.
 *
 * A truncated or malformed file raises a C++ exception derived from
 * std::runtime_error whose what() is "Stream read error"; the file is then
 * left in place. */
#ifndef TORVIX_SIMULATOR_H
#define TORVIX_SIMULATOR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) void ShowSimulation(int32_t CountX, int32_t CountY,
                                                           double MinX, double MinY,
                                                           double MinZ, double MaxX,
                                                           double MaxY, double MaxZ);

typedef void (*ShowSimulationFunction)(int32_t, int32_t, double, double, double, double, double,
                                       double);

#ifdef __cplusplus
}
#endif

#endif
