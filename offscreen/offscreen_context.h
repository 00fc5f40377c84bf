#pragma once
// A GL context of the kind the view asks for (2.1 compatibility profile) drawing into a
// framebuffer object of a fixed size (RGBA 8 bits, depth 24), on Mesa's surfaceless EGL
// platform: no window and no display server. Made current on creation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kav {

class OffscreenContext {
 public:
  ~OffscreenContext();
  // nullptr with a description in error when no such context can be made.
  static std::unique_ptr<OffscreenContext> Create(int32_t width, int32_t height,
                                                  std::string& error);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The picture as opaque RGBA, bottom row first, after the drawing has finished.
  std::vector<uint8_t> ReadPixels() const;

 private:
  OffscreenContext() = default;
  bool MakeFramebuffer(std::string& error);
  void* display_ = nullptr;
  void* context_ = nullptr;
  int32_t width_ = 0, height_ = 0;
};

}  // namespace kav
