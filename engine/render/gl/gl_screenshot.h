#pragma once
// GL backend: screenshots of the window's framebuffer as PNG files. Serves the desktop
// platform (F12, --screenshot, the scenario command). Reading back stalls the GPU and costs
// several milliseconds at 1280x720 on a software renderer: only for screenshots, never per
// frame. Needs a current context whose back buffer holds the frame (read before swapping).
#include <string>

namespace engine::gl {

// Reads width x height pixels of the back buffer and writes them top row first with alpha
// forced to 255. False (and logged) when the file cannot be written.
bool saveBackBufferPng(const std::string& file, int width, int height);

}  // namespace engine::gl
