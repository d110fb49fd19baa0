#pragma once
// A widget showing a texture that something else renders (a camera's render texture), found by
// name through the texture lookup each frame. Nothing is drawn while the name resolves to no
// texture.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class RawImage : public Component {
 public:
  std::string texture;          // the render texture's name
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture coordinates (0,0 lower-left)
};

// Resolves a texture name to a GL texture id (0: none). The renderer that owns the textures
// installs it; without one every RawImage shows nothing.
using TextureLookup = std::function<unsigned(std::string_view name)>;
void setTextureLookup(TextureLookup lookup);
unsigned lookupTexture(std::string_view name);

}  // namespace engine
