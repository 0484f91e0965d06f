// The views a host hands to the drawing operations. This system never
// creates one; the host (or a test) implements them.
#pragma once

#include <cstdint>

#include "shared/geometry_types.h"

namespace objects {

struct TDevicePoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TDevicePoint&) const = default;
};

// A 2-D view: maps drawing points to device coordinates, draws polylines in
// device coordinates, and tells its visible extent in drawing units
// (ExtentSecond() - ExtentFirst()), from which arcs derive their step.
class THostView2D {
 public:
  virtual ~THostView2D() = default;
  virtual TDevicePoint MapToDevice(const shared::TPoint3F& p) const = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual double ExtentFirst() const = 0;
  virtual double ExtentSecond() const = 0;
};

// An opaque handle of the host's drawing target (a window or device).
using THostHandle = intptr_t;

// The view the galaxy draws into with OpenGL: a table of handles, and begin
// and end operations around the drawing (the host makes its context current
// for the handle and releases it again). Entities, chains and groups ignore
// the view.
class THostGLView {
 public:
  virtual ~THostGLView() = default;
  virtual int32_t HandleCount() const = 0;
  // The handle at position index, 0 <= index < HandleCount().
  virtual THostHandle Handle(int32_t index) const = 0;
  virtual void BeginDraw(THostHandle handle, int32_t flags) = 0;
  virtual void EndDraw() = 0;
};

}  // namespace objects
