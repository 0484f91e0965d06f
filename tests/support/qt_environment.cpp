// Gives every test of a Qt test program one application, created through the
// libraries' own guard (on the offscreen platform in the test runs).
#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/application_guard.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { guard_ = std::make_unique<platform::TApplicationGuard>(); }
  void TearDown() override { guard_.reset(); }

 private:
  std::unique_ptr<platform::TApplicationGuard> guard_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
