#include "engine/render/render_texture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Few textures: a list searched by name, each entry kept at a stable address.
std::vector<std::unique_ptr<RenderTexture>>& textures() {
  static std::vector<std::unique_ptr<RenderTexture>> list;
  return list;
}

}  // namespace

const RenderTexture* findRenderTexture(std::string_view name) {
  for (const auto& t : textures()) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

void publishRenderTexture(const RenderTexture& texture) {
  withdrawRenderTexture(texture.name);
  textures().push_back(std::make_unique<RenderTexture>(texture));
}

void withdrawRenderTexture(std::string_view name) {
  auto& list = textures();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& t) { return t->name == name; }), list.end());
}

}  // namespace engine
