#pragma once
// Textures that cameras draw into, by the name in Camera::targetTexture, for the UI to show
// (the shop's turning gun, say). The renderer makes a texture when a camera first draws into
// it and remakes it when the camera's target size changes.
//
// The texture is an OpenGL 2D texture, 8 bits a channel, rows bottom-up (texture coordinate
// v = 0 is the bottom of the picture). A camera that clears with a transparent SolidColor leaves alpha 0
// where nothing was drawn. Nothing is registered where nothing is drawn (headless).
#include <string>
#include <string_view>

namespace engine {

struct RenderTexture {
  std::string name;
  unsigned int textureId = 0;  // GL texture name
  int width = 0;               // pixels
  int height = 0;
};

// Null when no camera has drawn into a texture of that name yet. The pointer stays valid until
// the texture is remade or its renderer is destroyed; look it up each frame.
const RenderTexture* findRenderTexture(std::string_view name);

// For renderer backends: publish a texture (replacing one of the same name) or withdraw it.
void publishRenderTexture(const RenderTexture& texture);
void withdrawRenderTexture(std::string_view name);

}  // namespace engine
