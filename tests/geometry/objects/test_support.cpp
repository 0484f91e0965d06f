#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "shared/geometry_defaults.h"
#include "shared/numerics.h"
#include "shared/palette.h"
#include "shared/settings.h"

namespace objects::test {

namespace {

// What a library's start-up sets, without touching a settings file.
class ObjectsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    shared::InitPalette();
    shared::InitGeometryDefaults();
    shared::ResetNumerics();
    shared::SetEpsilon(1e-6);
    shared::UnitFactor = 1.0;
    shared::ScreenColorIndexValue = 0;
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ObjectsEnvironment);

}  // namespace

TDevicePoint RecordingView2D::MapToDevice(const shared::TPoint3F& p) const {
  return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
}

void RecordingView2D::MoveTo(int32_t x, int32_t y) {
  calls.push_back("M " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingView2D::LineTo(int32_t x, int32_t y) {
  calls.push_back("L " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingGLView::BeginDraw(THostHandle handle, int32_t flags) {
  calls.push_back("begin " + std::to_string(handle) + " " + std::to_string(flags));
}

void RecordingGLView::EndDraw() { calls.push_back("end"); }

CapturedOutput::CapturedOutput() : previous_(std::cout.rdbuf(stream_.rdbuf())) {}

CapturedOutput::~CapturedOutput() { std::cout.rdbuf(previous_); }

}  // namespace objects::test
