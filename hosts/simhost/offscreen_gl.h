// An OpenGL context without a window: EGL on Mesa's surfaceless platform,
// rendering into a framebuffer object whose pixels can be read back. This is
// how simhost stands in for the host's viewport on a machine with no display.
#pragma once

#include <QImage>

#include <memory>
#include <string>

namespace simhost {

class OffscreenGl {
 public:
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;
  ~OffscreenGl();

  // Makes a compatibility-profile context current with a width × height
  // multisampled colour and depth target; nullptr and a reason when that is impossible.
  static std::unique_ptr<OffscreenGl> Create(int width, int height, std::string* error);

  // The rendered picture, top row first.
  QImage ReadPixels() const;

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  OffscreenGl() = default;
  struct Egl;
  std::unique_ptr<Egl> egl_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace simhost
