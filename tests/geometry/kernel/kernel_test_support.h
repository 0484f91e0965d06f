// Common set-up of the kernel tests: the tolerance state a loaded library has
// (Epsilon 1e-6) and millimetre units.
#pragma once

#include <gtest/gtest.h>

#include "shared/numerics.h"
#include "shared/settings.h"

namespace kernel::testing {

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shared::ResetNumerics();
    shared::SetEpsilon(1e-6);
    shared::UnitFactor = 1.0;
  }
  void TearDown() override { shared::UnitFactor = 1.0; }
};

inline constexpr double kPi = static_cast<double>(shared::Pi);
inline constexpr double kTwoPi = static_cast<double>(shared::TwoPi);
inline constexpr double kPiHalf = static_cast<double>(shared::PiHalf);

}  // namespace kernel::testing
