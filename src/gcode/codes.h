// The one table of the G and M codes the reader knows: each code's name,
// modal group, the step of a block's execution order it runs in, and the
// words it takes. A G code is keyed by ten times its number (G59.3 is 593),
// as the block reader finds it; the code names it only through kG.. and kM...
#pragma once

#include <cstdint>
#include <string>

namespace gcode {

using TGCode = int32_t;
using TMCode = int32_t;

inline constexpr TGCode kG0 = 0, kG1 = 10, kG2 = 20, kG3 = 30, kG4 = 40, kG10 = 100;
inline constexpr TGCode kG5 = 50, kG5_1 = 51, kG5_2 = 52, kG5_3 = 53;
inline constexpr TGCode kG17 = 170, kG18 = 180, kG19 = 190, kG20 = 200, kG21 = 210;
inline constexpr TGCode kG28 = 280, kG28_1 = 281, kG30 = 300, kG30_1 = 301, kG33 = 330,
                        kG33_1 = 331;
inline constexpr TGCode kG38_2 = 382, kG38_3 = 383, kG38_4 = 384, kG38_5 = 385;
inline constexpr TGCode kG40 = 400, kG41 = 410, kG41_1 = 411, kG42 = 420, kG42_1 = 421;
inline constexpr TGCode kG43 = 430, kG43_1 = 431, kG43_2 = 432, kG49 = 490, kG52 = 520, kG53 = 530;
inline constexpr TGCode kG54 = 540, kG55 = 550, kG56 = 560, kG57 = 570, kG58 = 580, kG59 = 590;
inline constexpr TGCode kG59_1 = 591, kG59_2 = 592, kG59_3 = 593;
inline constexpr TGCode kG61 = 610, kG61_1 = 611, kG64 = 640;
inline constexpr TGCode kG73 = 730, kG74 = 740, kG80 = 800, kG81 = 810, kG82 = 820, kG83 = 830,
                        kG84 = 840;
inline constexpr TGCode kG85 = 850, kG86 = 860, kG89 = 890;
inline constexpr TGCode kG90 = 900, kG90_1 = 901, kG91 = 910, kG91_1 = 911;
inline constexpr TGCode kG92 = 920, kG92_1 = 921, kG92_2 = 922, kG92_3 = 923;
inline constexpr TGCode kG93 = 930, kG94 = 940, kG95 = 950, kG96 = 960, kG97 = 970, kG98 = 980,
                        kG99 = 990;

inline constexpr TMCode kM0 = 0, kM1 = 1, kM2 = 2, kM3 = 3, kM4 = 4, kM5 = 5, kM6 = 6;
inline constexpr TMCode kM7 = 7, kM8 = 8, kM9 = 9, kM19 = 19, kM30 = 30, kM48 = 48, kM49 = 49;
inline constexpr TMCode kM50 = 50, kM51 = 51, kM52 = 52, kM53 = 53, kM60 = 60, kM61 = 61;
inline constexpr TMCode kM62 = 62, kM63 = 63, kM64 = 64, kM65 = 65, kM66 = 66, kM67 = 67, kM68 = 68;
inline constexpr TMCode kM70 = 70, kM71 = 71, kM72 = 72, kM73 = 73;

// Modal groups of the dialect; two codes of one group cannot share a block,
// except in NonModal.
enum class TModalGroup : int8_t {
  NonModal,            // G4 G10 G28 G30 G53 G92 ...
  Motion,              // G0 G1 G2 G3 G80 and the canned cycles
  Plane,               // G17 G18 G19
  Distance,            // G90 G91
  ArcDistance,         // G90.1 G91.1
  FeedMode,            // G93 G94 G95
  Units,               // G20 G21
  CutterCompensation,  // G40 G41 G42
  ToolLength,          // G43 G49
  Retract,             // G98 G99
  CoordinateSystem,    // G54 .. G59.3
  PathControl,         // G61 G64
  SpindleMode,         // G96 G97
  Stopping,            // M0 M1 M2 M30 M60
  ToolChange,          // M6
  Spindle,             // M3 M4 M5 M19
  Coolant,             // M7 M8 M9
  SavedModes,          // M70 M71 M72 M73
  Overrides,           // M48 M49 M50 M51 M52 M53
  InputOutput,         // M62 .. M68
};

// The steps of a block, in the order they run.
enum class TStep : int8_t {
  FeedMode,
  ChangeTool,  // M6, M61
  Spindle,
  SavedModes,  // M70 to M73: save, discard, restore the modal state
  Coolant,
  Overrides,
  InputOutput,
  Dwell,
  Plane,
  Units,
  CutterCompensation,
  ToolLength,
  CoordinateSystem,
  PathControl,
  Distance,
  Retract,
  Setting,  // G10, G28, G30, G92: stored positions and offsets
  Motion,
  Stop,
};

// Letters a block's words may use, one bit each (bit 0 is A).
using TWordSet = uint32_t;

constexpr TWordSet Words(const char* letters) {
  TWordSet set = 0;
  for (; *letters; ++letters) set |= TWordSet(1) << (*letters - 'A');
  return set;
}

inline constexpr TWordSet kAxisWords = Words("XYZ");

struct TCodeInfo {
  int32_t Code;  // TGCode or TMCode
  TModalGroup Group;
  TStep Step;
  TWordSet Takes;  // the words it uses
};

// The entry of a G or M code; null for one the reader does not know.
const TCodeInfo* FindGCode(TGCode code);
const TCodeInfo* FindMCode(TMCode code);

// True when the code is not a motion but uses the block's X, Y and Z
// (G10, G28, G30, G92): they then make no motion.
bool TakesAxisWords(const TCodeInfo& info);

bool IsCannedCycle(TGCode code);
bool IsProbe(TGCode code);   // G38.2 .. G38.5
bool IsSpline(TGCode code);  // G5, G5.1, G5.2, G5.3

// "G1", "G59.3", as messages name a code.
std::string GCodeName(TGCode code);

}  // namespace gcode
