// One block of TInterpreter: settings, modal codes, offsets and the
// dispatch to motions, in the order the dialect runs them.
#include <algorithm>
#include <cmath>

#include "gcode/interpreter.h"
#include "gcode/number_text.h"

namespace gcode {

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Modal group of a known G code; -1 for an unknown one.
int GroupOf(TGCode code) {
  switch (code) {
    case 0: case 10: case 20: case 30: case 730: case 800: case 810: case 820: case 830: case 850: case 890:
      return 1;
    case 40: case 100: case 280: case 281: case 300: case 301: case 530: case 920: case 921: case 922: case 923:
      return 0;
    case 170: case 180: case 190: return 2;
    case 900: case 910: return 3;
    case 901: case 911: return 4;
    case 930: case 940: case 950: return 5;
    case 200: case 210: return 6;
    case 400: case 410: case 420: case 411: case 421: return 7;
    case 430: case 431: case 490: return 8;
    case 980: case 990: return 10;
    case 540: case 550: case 560: case 570: case 580: case 590: case 591: case 592: case 593: return 12;
    case 610: case 611: case 640: return 13;
    case 960: case 970: return 14;
    default: return -1;
  }
}

bool IsCannedCycle(TGCode code) {
  return code == 730 || code == 810 || code == 820 || code == 830 || code == 850 || code == 890;
}

bool Contains(const std::vector<TGCode>& codes, TGCode code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool TInterpreter::HasAxisWords(const TBlock& block) const {
  return block.Has('x') || block.Has('y') || block.Has('z');
}

double TInterpreter::WorkOffset(int axis) const {
  const int system = int(parameters_.Numbered(kActiveCoordinateSystem));
  double offset = parameters_.Numbered(kCoordinateSystemBase + kCoordinateSystemStride * (system - 1) + axis);
  if (parameters_.Numbered(kG92Enabled) != 0) offset += parameters_.Numbered(kG92Offset + axis);
  return offset;
}

void TInterpreter::SetTip(const TPoint3D& p) { tip_ = {p.x, p.y, p.z}; }

TPoint3D TInterpreter::Target(const TBlock& block) const {
  std::array<double, 3> target = tip_;
  const char letters[3] = {'x', 'y', 'z'};
  for (int axis = 0; axis < 3; ++axis) {
    const auto& word = block.Word(letters[axis]);
    if (!word) continue;
    target[size_t(axis)] = incremental_ ? tip_[size_t(axis)] + Length(*word) : Length(*word) + WorkOffset(axis);
  }
  return {target[0], target[1], target[2]};
}

void TInterpreter::CheckModalGroups(const TBlock& block) {
  for (size_t i = 0; i < block.GCodes.size(); ++i) {
    const int group = GroupOf(block.GCodes[i]);
    if (group <= 0) continue;
    for (size_t j = i + 1; j < block.GCodes.size(); ++j) {
      if (GroupOf(block.GCodes[j]) == group)
        Fail(GCodeName(block.GCodes[i]) + " and " + GCodeName(block.GCodes[j]) +
             " are of the same modal group and cannot share a line");
    }
  }
  int axisUsers = 0;
  for (const TGCode code : block.GCodes) {
    if (code == 100 || code == 280 || code == 300 || code == 920) ++axisUsers;
  }
  if (axisUsers > 1) Fail("two G-codes on the line both use the axis words");
}

void TInterpreter::RunBlock(const TBlock& block) {
  for (const TParameterSetting& setting : block.Settings) {
    if (setting.Index) {
      if (setting.Index >= 5420 && setting.Index <= 5422) continue;  // the current position is read-only
      parameters_.SetNumbered(setting.Index, setting.Value);
    } else {
      parameters_.SetNamed(setting.Name, setting.Value);
    }
  }
  for (const char letter : {'a', 'b', 'c', 'u', 'v', 'w'}) {
    if (block.Has(letter) && !warnedLetter_[size_t(letter - 'a')]) {
      warnedLetter_[size_t(letter - 'a')] = true;
      Warn(std::string("axis ") + char(letter - 'a' + 'A') + " is not simulated; its words are ignored");
    }
  }
  CheckModalGroups(block);
  const bool allKnown = std::all_of(block.GCodes.begin(), block.GCodes.end(),
                                    [](TGCode code) { return GroupOf(code) >= 0; });
  TBlock filteredCopy;
  if (!allKnown) {
    filteredCopy = block;
    filteredCopy.GCodes.clear();
    for (const TGCode code : block.GCodes) {
      if (GroupOf(code) < 0) {
        Warn("unknown G-code " + GCodeName(code) + " skipped");
      } else {
        filteredCopy.GCodes.push_back(code);
      }
    }
  }
  const TBlock& filtered = allKnown ? block : filteredCopy;
  const std::vector<TGCode>& known = filtered.GCodes;

  // Feed mode, feed, speed, tool.
  if (Contains(known, 930)) inverseTime_ = true, perRevolution_ = false;
  if (Contains(known, 940)) inverseTime_ = false, perRevolution_ = false;
  if (Contains(known, 950)) inverseTime_ = false, perRevolution_ = true;
  if (const auto& f = block.Word('f')) {
    if (*f < 0) Fail("negative feed rate F" + FormatNumber(*f));
    feed_ = inverseTime_ ? *f : Length(*f);
  }
  if (const auto& s = block.Word('s')) {
    if (*s < 0) Fail("negative spindle speed S" + FormatNumber(*s));
    spindle_ = *s;
  }
  if (const auto& t = block.Word('t')) {
    const double rounded = std::round(*t);
    if (rounded < 0 || rounded > 1e6 || std::fabs(rounded - *t) > 1e-6)
      Fail("tool number T" + FormatNumber(*t) + " is not a whole number from 0");
    selectedTool_ = int32_t(rounded);
    // Before the first change the selected tool stands for the one in the spindle.
    if (!toolChanged_) tool_ = selectedTool_;
  }
  bool ends = false;
  RunMCodes(filtered);
  if (Contains(known, 40)) {
    const auto& p = block.Word('p');
    if (!p || *p < 0) Fail("G4 needs a dwell time P of 0 or more seconds");
    totals_.DwellSeconds += *p;
  }
  RunSetup(filtered, ends);
  if (ends) ended_ = true;
}

void TInterpreter::RunMCodes(const TBlock& block) {
  for (const int32_t m : block.MCodes) {
    switch (m) {
      case 6:
        tool_ = selectedTool_;
        toolChanged_ = true;
        break;
      case 0: case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9: case 30: case 48: case 49: case 60:
        break;
      default:
        Warn("unknown M-code M" + std::to_string(m) + " skipped");
    }
  }
}

void TInterpreter::RunSetup(const TBlock& block, bool& ends) {
  const auto& codes = block.GCodes;
  if (codes.empty()) {
    // Most lines of a program are bare coordinates in the modal motion.
    RunModalMotion(block, false);
    ends = EndsProgram(block);
    return;
  }
  if (Contains(codes, 170)) plane_ = TPlane::XY;
  if (Contains(codes, 180)) plane_ = TPlane::XZ;
  if (Contains(codes, 190)) plane_ = TPlane::YZ;
  if (Contains(codes, 200)) unitFactor_ = kMillimetresPerInch;
  if (Contains(codes, 210)) unitFactor_ = 1.0;
  for (const TGCode code : {410, 420, 411, 421}) {
    if (Contains(codes, code))
      Fail("cutter compensation " + GCodeName(code) + " is not supported yet; give the path of the tool centre");
  }
  if (Contains(codes, 490)) {
    for (int axis = 0; axis < 3; ++axis) tip_[size_t(axis)] += toolLength_[size_t(axis)];
    toolLength_ = {};
    toolLengthOn_ = false;
  }
  if (Contains(codes, 430)) {
    // Tools carry no length here: G43 applies a length of 0.
    for (int axis = 0; axis < 3; ++axis) tip_[size_t(axis)] += toolLength_[size_t(axis)];
    toolLength_ = {};
    toolLengthOn_ = true;
  }
  if (Contains(codes, 431)) {
    const char letters[3] = {'x', 'y', 'z'};
    for (int axis = 0; axis < 3; ++axis) {
      const auto& word = block.Word(letters[axis]);
      if (!word) continue;
      const double length = Length(*word);
      // The machine stays where it is; the tip it stands for moves.
      tip_[size_t(axis)] += toolLength_[size_t(axis)] - length;
      toolLength_[size_t(axis)] = length;
    }
    toolLengthOn_ = true;
  }
  for (int system = 1; system <= 9; ++system) {
    const TGCode code = system <= 6 ? 530 + 10 * system : 590 + (system - 6);
    if (Contains(codes, code)) parameters_.SetNumbered(kActiveCoordinateSystem, system);
  }
  if (Contains(codes, 900)) incremental_ = false;
  if (Contains(codes, 910)) incremental_ = true;
  if (Contains(codes, 901)) arcCentreAbsolute_ = true;
  if (Contains(codes, 911)) arcCentreAbsolute_ = false;
  if (Contains(codes, 980)) retractToOldZ_ = true;
  if (Contains(codes, 990)) retractToOldZ_ = false;

  bool axisWordsUsed = Contains(codes, 431);
  if (Contains(codes, 100)) {
    RunG10(block);
    axisWordsUsed = true;
  }
  for (const TGCode code : {280, 281, 300, 301}) {
    if (Contains(codes, code)) {
      RunHome(block, code);
      axisWordsUsed = true;
    }
  }
  for (const TGCode code : {920, 921, 922, 923}) {
    if (Contains(codes, code)) {
      RunG92(block, code);
      axisWordsUsed = code == 920 || axisWordsUsed;
    }
  }
  for (const TGCode code : codes) {
    if (GroupOf(code) == 1) {
      const TGCode mode = code == 800 ? -1 : code;
      // A canned cycle's depth is sticky only while the same cycle stays on.
      if (mode != motionMode_) haveCycleDepth_ = false;
      motionMode_ = mode;
    }
  }
  if (!axisWordsUsed) {
    const bool machine = Contains(codes, 530);
    if (machine && motionMode_ != 0 && motionMode_ != 10) Fail("G53 needs G0 or G1");
    if (Contains(codes, 800) && HasAxisWords(block)) Fail("axis words with G80 on the line");
    RunModalMotion(block, machine);
  }
  ends = EndsProgram(block);
}

void TInterpreter::RunModalMotion(const TBlock& block, bool machineCoordinates) {
  if (motionMode_ >= 0) {
    RunMotion(block, machineCoordinates);
  } else if (HasAxisWords(block)) {
    Fail("axis words without a motion mode (G0, G1, G2, G3 or a canned cycle)");
  }
}

bool TInterpreter::EndsProgram(const TBlock& block) {
  return std::any_of(block.MCodes.begin(), block.MCodes.end(), [](int32_t m) { return m == 2 || m == 30; });
}

void TInterpreter::RunG10(const TBlock& block) {
  const auto& l = block.Word('l');
  if (!l) Fail("G10 needs an L word");
  const int32_t kind = int32_t(std::round(*l));
  if (kind == 1 || kind == 10 || kind == 11) {
    Warn("G10 L" + std::to_string(kind) + " (tool table) is not used by the simulation; skipped");
    return;
  }
  if (kind != 2 && kind != 20) Fail("G10 L" + FormatNumber(*l) + " is not supported (L2 or L20)");
  const auto& p = block.Word('p');
  if (!p || std::fabs(*p - std::round(*p)) > 1e-6 || *p < 0 || *p > 9)
    Fail("G10 L" + std::to_string(kind) + " needs P from 0 to 9");
  if (block.Has('r') && *block.Word('r') != 0) Fail("G10 L2 rotation R is not supported");
  int system = int(std::round(*p));
  if (system == 0) system = int(parameters_.Numbered(kActiveCoordinateSystem));
  const int32_t base = kCoordinateSystemBase + kCoordinateSystemStride * (system - 1);
  const char letters[3] = {'x', 'y', 'z'};
  for (int axis = 0; axis < 3; ++axis) {
    const auto& word = block.Word(letters[axis]);
    if (!word) continue;
    double value = Length(*word);
    if (kind == 20) {
      const double g92 = parameters_.Numbered(kG92Enabled) != 0 ? parameters_.Numbered(kG92Offset + axis) : 0;
      value = tip_[size_t(axis)] - g92 - value;
    }
    parameters_.SetNumbered(base + axis, value);
  }
}

void TInterpreter::RunHome(const TBlock& block, TGCode code) {
  const int32_t stored = code == 280 || code == 281 ? kG28Position : kG30Position;
  if (code == 281 || code == 301) {
    for (int axis = 0; axis < 3; ++axis)
      parameters_.SetNumbered(stored + axis, tip_[size_t(axis)] + toolLength_[size_t(axis)]);
    return;
  }
  const bool some = HasAxisWords(block);
  if (some) EmitLine(Target(block), true);
  TPoint3D home = Tip();
  const char letters[3] = {'x', 'y', 'z'};
  double* coordinates[3] = {&home.x, &home.y, &home.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (some && !block.Has(letters[axis])) continue;
    *coordinates[axis] = parameters_.Numbered(stored + axis) - toolLength_[size_t(axis)];
  }
  EmitLine(home, true);
}

void TInterpreter::RunG92(const TBlock& block, TGCode code) {
  switch (code) {
    case 920: {
      if (!HasAxisWords(block)) Fail("G92 needs an axis word");
      const int system = int(parameters_.Numbered(kActiveCoordinateSystem));
      const char letters[3] = {'x', 'y', 'z'};
      for (int axis = 0; axis < 3; ++axis) {
        const double g5x = parameters_.Numbered(kCoordinateSystemBase + kCoordinateSystemStride * (system - 1) + axis);
        const double current = parameters_.Numbered(kG92Enabled) != 0 ? parameters_.Numbered(kG92Offset + axis) : 0;
        const auto& word = block.Word(letters[axis]);
        parameters_.SetNumbered(kG92Offset + axis, word ? tip_[size_t(axis)] - g5x - Length(*word) : current);
      }
      parameters_.SetNumbered(kG92Enabled, 1);
      return;
    }
    case 921:
      for (int axis = 0; axis < 3; ++axis) parameters_.SetNumbered(kG92Offset + axis, 0);
      parameters_.SetNumbered(kG92Enabled, 0);
      return;
    case 922:
      parameters_.SetNumbered(kG92Enabled, 0);
      return;
    default:
      parameters_.SetNumbered(kG92Enabled, 1);
      return;
  }
}

void TInterpreter::RunMotion(const TBlock& block, bool machineCoordinates) {
  switch (motionMode_) {
    case 0:
    case 10: {
      if (!HasAxisWords(block)) return;
      const bool rapid = motionMode_ == 0;
      if (!rapid) RequireFeed(motionMode_);
      TPoint3D target = Target(block);
      if (machineCoordinates) {
        target = Tip();
        const char letters[3] = {'x', 'y', 'z'};
        double* coordinates[3] = {&target.x, &target.y, &target.z};
        for (int axis = 0; axis < 3; ++axis) {
          if (const auto& word = block.Word(letters[axis]))
            *coordinates[axis] = Length(*word) - toolLength_[size_t(axis)];
        }
      }
      EmitLine(target, rapid);
      return;
    }
    case 20:
    case 30:
      RunArc(block, motionMode_ == 20);
      return;
    default:
      if (IsCannedCycle(motionMode_)) RunCannedCycle(block, motionMode_);
      return;
  }
}

void TInterpreter::RequireFeed(TGCode code) const {
  if (feed_ <= 0) Fail(GCodeName(code) + " needs a feed rate: no F word has set one");
}

}  // namespace gcode
