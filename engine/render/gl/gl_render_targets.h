#pragma once
// GL backend: the framebuffers cameras draw into by texture name, each a colour texture of 8
// bits a channel (published through render_texture.h for the UI) and a depth buffer. A target
// is made at the first draw into its name and remade when the size asked for changes; all are
// released (and withdrawn) with the set. Needs a current GL context.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class RenderTargets {
 public:
  RenderTargets() = default;
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;
  ~RenderTargets();

  // Binds the named target's framebuffer, making or resizing it first. False (and the window's
  // framebuffer bound) when GL cannot make it. A private target (the scaled 3D view) is not
  // published for the UI to show.
  bool bind(const std::string& name, int width, int height, bool publish = true);
  // The colour texture's framebuffer of a target made already; 0 when there is none.
  GLuint framebuffer(const std::string& name) const;
  // Its colour texture; 0 when there is none.
  GLuint texture(const std::string& name) const;

 private:
  struct Target {
    std::string name;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    int failedWidth = 0, failedHeight = 0;  // a size GL refused: not tried again every frame
    bool publish = true;
  };
  bool make(Target& t, int width, int height);
  static void release(Target& t);

  std::vector<std::unique_ptr<Target>> targets_;
};

// What the window's own framebuffer has (binds it).
bool screenHasDepth();
bool screenHasAlpha();

}  // namespace engine::gl
