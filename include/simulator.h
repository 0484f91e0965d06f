/* The exports of libSimulator.so: simulate the toolpath that the host wrote
 * as mail.sim into the mail directory, cutting a stock between StockMin (its
 * floor at MinZ) and StockMax (its top at MaxZ) on a grid chosen from the
 * larger of the two counts, and draw the machined stock into the OpenGL
 * context current on the calling thread (a compatibility profile: the
 * drawing is in immediate mode). The file is deleted afterwards, except
 * after a read error. docs/hosting.md tells a host everything it needs.
 *
 * ShowSimulation: a truncated or malformed file raises a C++ exception
 * derived from std::runtime_error whose what() is "Stream read error".
 *
 * ShowSimulationStatus: the same call for hosts that cannot catch a C++
 * exception (a C host); it never throws and returns one of the statuses
 * below.
 *
 * ShowSimulationWithRapids: ShowSimulation for a host that knows which
 * motions of mail.sim are rapids: Rapids[n] is non-zero when the n-th motion
 * in the file's order (its entities, groups and sub-chains in turn) is one;
 * RapidCount entries, motions beyond them are feeds. The cut and the drawing
 * are ShowSimulation's. Besides, on the same walk, every rapid that removes
 * material (more than max(0.01, Cell / 4) below the surface that the motions
 * before it left; a move straight up never does) is passed to RapidCut with
 * Context, its motion's number and the depth it cut, in the walk's order,
 * before the call returns.
 *
 * A file that loads nothing yet holds bytes beyond what was read (random
 * bytes, a file of another kind) is malformed, not empty: it is a read
 * error, and the file is kept.
 *
 * Threads: one call runs at a time in a process. A call made while another
 * runs, from another thread, waits until that one has finished, then runs
 * (both share the one mail.sim: the second finds what the host posted after
 * the first took its file). A call made from within a running call on the
 * same thread (from an event handler that the progress window lets run)
 * cannot wait for the call it interrupts: it returns at once, doing nothing
 * and leaving mail.sim in place; ShowSimulationStatus then returns
 * kShowSimulationBusy. */
#ifndef TORVIX_SIMULATOR_H
#define TORVIX_SIMULATOR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of ShowSimulationStatus. */
enum {
  kShowSimulationDrawn = 0,        /* the stock was cut and drawn */
  kShowSimulationNothingToCut = 3, /* no mail.sim, or it holds no group or no entity */
  kShowSimulationReadError = 4,    /* mail.sim is truncated or malformed; it is kept */
  kShowSimulationNoGrid = 5,       /* the counts and the stock give no grid */
  kShowSimulationBusy = 6          /* called from within a running call of the same thread */
};

__attribute__((visibility("default"))) void ShowSimulation(int32_t CountX, int32_t CountY,
                                                           double MinX, double MinY, double MinZ,
                                                           double MaxX, double MaxY, double MaxZ);

__attribute__((visibility("default"))) int32_t ShowSimulationStatus(int32_t CountX, int32_t CountY,
                                                                    double MinX, double MinY,
                                                                    double MinZ, double MaxX,
                                                                    double MaxY, double MaxZ);

typedef void (*ShowSimulationRapidCut)(void* Context, int64_t Motion, double Depth);

__attribute__((visibility("default"))) void ShowSimulationWithRapids(
    int32_t CountX, int32_t CountY, double MinX, double MinY, double MinZ, double MaxX, double MaxY,
    double MaxZ, const uint8_t* Rapids, int64_t RapidCount, ShowSimulationRapidCut RapidCut,
    void* Context);

typedef void (*ShowSimulationFunction)(int32_t, int32_t, double, double, double, double, double,
                                       double);
typedef void (*ShowSimulationWithRapidsFunction)(int32_t, int32_t, double, double, double, double,
                                                 double, double, const uint8_t*, int64_t,
                                                 ShowSimulationRapidCut, void*);
typedef int32_t (*ShowSimulationStatusFunction)(int32_t, int32_t, double, double, double, double,
                                                double, double);

#ifdef __cplusplus
}
#endif

#endif
