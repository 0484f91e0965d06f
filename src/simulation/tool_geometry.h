// The milling tool model: a flat bottom, a rounded corner and a straight
// conical flank tangent to it. One profile covers flat, ball-nose, bull-nose,
// tapered ball-nose and V-shaped tools.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/group_records.h"

namespace simulation {

class TToolGeometry {
 public:
  // Stores the dimensions, composes Label from them when label is empty
  // (otherwise copies it), copies name, then Recalc. Texts are cut to 40
  // characters.
  TToolGeometry(int16_t toolType, float h, float a, float c, float d, int16_t flutes,
                std::string_view label, std::string_view name);

  // The tool of a record: a tool of zero dimensions and empty texts that is
  // then assigned the record.
  static TToolGeometry FromRecord(const shared::TToolRecord& record);

  // Copies every stored field from the record (texts up to their zero, at
  // most 40 characters; an empty label stays empty), then Recalc.
  void Assign(const shared::TToolRecord& record);
  // Rebuilds Label from the dimensions, e.g. " H25 C3 D6 #F2".
  void Describe();
  // Recomputes the derived fields from the stored ones.
  void Recalc();

  // Corner radius equals half the diameter within 0.0001.
  bool IsBall() const;
  // Radius at |h| above the tip, heights above the cutting height clamped.
  double RadiusAtHeight(double h) const;
  double MaxRadius() const;
  // Height of the surface above the tip at |r| from the axis.
  double ProfileHeight(double r) const;

  // A tool with a negative or non-finite dimension, or with a flank angle of
  // 90 degrees or more, has no usable shape: it measures 0 everywhere, so a
  // stock given it cuts nothing. Set by Recalc.
  bool CutsNothing() const { return cutsNothing_; }

  // Stored fields, in the order of the tool record.
  int16_t ToolType = 0;
  float Height = 0;
  float Angle = 0;
  float CornerRadius = 0;
  float Diameter = 0;
  int16_t Flutes = 0;
  char Label[41] = {};
  char Name[41] = {};

  // Derived fields, refreshed by Recalc.
  double AngleRad = 0;
  double FlankRadius = 0;
  double FlankHeight = 0;
  double SinA = 0;
  double CosA = 0;
  double TanA = 0;
  double CotA = 0;
  double CornerRadius2 = 0;

 private:
  bool cutsNothing_ = false;
};

}  // namespace simulation
