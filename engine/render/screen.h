#pragma once
// The size of what is drawn, in pixels: the window, or the frame of a headless run. The platform
// sets it at start-up and whenever the window is resized; until then it is 1280x720.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Sizes below one pixel are taken as one.
  static void setSize(int width, int height);
};

}  // namespace engine
