// The null renderer backend: serves headless runs, tools and tests. It plans each frame exactly
// as the GL backend does (so its statistics are the draw calls and triangles GL would issue)
// and draws nothing; it cannot make pictures, screenshots or render textures.
#include "engine/render/frame_plan.h"
#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

class NullRenderer final : public Renderer {
 public:
  void render(World& world) override {
    const int width = Screen::width(), height = Screen::height();
    planner_.plan(world, width, height, plan_, overlaysCoverScreen(world, width, height));
  }
  const RenderStats& stats() const override { return plan_.stats; }

 private:
  FramePlanner planner_;
  FramePlan plan_;
};

}  // namespace

std::unique_ptr<Renderer> makeNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace engine
