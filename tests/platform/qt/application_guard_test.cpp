#include "platform/qt/application_guard.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(ChoosePlatformPlugins, EndsWithTheOffscreenPlatform) {
  struct Case {
    const char* qpa;
    const char* display;
    const char* wayland;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, "offscreen"},
      {nullptr, "", "", "offscreen"},
      {nullptr, ":0", nullptr, "xcb;offscreen"},
      {nullptr, nullptr, "wayland-0", "wayland;offscreen"},
      {nullptr, ":0", "wayland-0", "wayland;xcb;offscreen"},
      {"", ":0", nullptr, "xcb;offscreen"},
      {"xcb", nullptr, nullptr, "xcb;offscreen"},
      {"offscreen", ":0", nullptr, "offscreen"},
      {"vnc", ":0", nullptr, "vnc;offscreen"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChoosePlatformPlugins(c.qpa, c.display, c.wayland), c.expected)
        << (c.qpa ? c.qpa : "-") << " " << (c.display ? c.display : "-") << " "
        << (c.wayland ? c.wayland : "-");
}

// Sets or clears environment variables for the lifetime of the object.
class Environment {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first, it->second->c_str(), 1);
      else
        ::unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(ApplicationGuard, CreatesAnApplicationForTheCallAndRemovesItAfterwards) {
  Environment env;
  env.Set("QT_QPA_PLATFORM", nullptr);
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  for (int call = 0; call < 2; ++call) {
    TApplicationGuard guard;
    EXPECT_TRUE(guard.CreatedApplication());
    EXPECT_TRUE(guard.WidgetsAvailable());
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    QWidget window;
    window.show();
    EXPECT_TRUE(window.isVisible());
  }
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(ApplicationGuard, FallsBackToOffscreenWhenTheDisplayCannotBeReached) {
  Environment env;
  env.Set("QT_QPA_PLATFORM", nullptr);
  env.Set("DISPLAY", ":97");  // no server listens there
  env.Set("WAYLAND_DISPLAY", "no-such-wayland-socket");
  TApplicationGuard guard;
  EXPECT_TRUE(guard.WidgetsAvailable());
  EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
}

TEST(ApplicationGuard, UsesTheHostsApplication) {
  Environment env;
  env.Set("QT_QPA_PLATFORM", "offscreen");
  TApplicationGuard host;
  ASSERT_TRUE(host.CreatedApplication());
  QCoreApplication* hostApplication = QCoreApplication::instance();
  {
    TApplicationGuard call;
    EXPECT_FALSE(call.CreatedApplication());
    EXPECT_TRUE(call.WidgetsAvailable());
  }
  EXPECT_EQ(QCoreApplication::instance(), hostApplication);
}

TEST(ApplicationGuard, ReportsAHostApplicationWithoutWidgets) {
  Environment env;
  env.Set("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "host";
  char* argv[] = {name, nullptr};
  QGuiApplication host(argc, argv);
  TApplicationGuard call;
  EXPECT_FALSE(call.CreatedApplication());
  EXPECT_FALSE(call.WidgetsAvailable());
}

}  // namespace
}  // namespace platform
