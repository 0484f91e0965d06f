// Shared helpers of the object tests: recording views, captured standard
// output, and short ways to build points.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "geometry/objects/host_views.h"
#include "shared/geometry_types.h"

namespace objects::test {

inline shared::TPoint3F P(float x, float y, float z = 0) { return {x, y, z}; }

// A 2-D view that maps (x, y) to (round(x), round(y)) and records every
// move-to ("M x y") and line-to ("L x y").
class RecordingView2D : public THostView2D {
 public:
  RecordingView2D(double first, double second) : first_(first), second_(second) {}
  TDevicePoint MapToDevice(const shared::TPoint3F& p) const override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  double ExtentFirst() const override { return first_; }
  double ExtentSecond() const override { return second_; }

  std::vector<std::string> calls;

 private:
  double first_, second_;
};

// A GL host view with a table of handles that records BeginDraw/EndDraw.
class RecordingGLView : public THostGLView {
 public:
  explicit RecordingGLView(std::vector<THostHandle> handles) : handles_(std::move(handles)) {}
  int32_t HandleCount() const override { return static_cast<int32_t>(handles_.size()); }
  THostHandle Handle(int32_t index) const override { return handles_[static_cast<size_t>(index)]; }
  void BeginDraw(THostHandle handle, int32_t flags) override;
  void EndDraw() override;

  std::vector<std::string> calls;

 private:
  std::vector<THostHandle> handles_;
};

// Redirects std::cout into a string while alive.
class CapturedOutput {
 public:
  CapturedOutput();
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  std::string Text() const { return stream_.str(); }

 private:
  std::ostringstream stream_;
  std::streambuf* previous_;
};

}  // namespace objects::test
