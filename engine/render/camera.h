#pragma once
// A perspective camera: it looks along its object's +Z, with +X to the right of the picture and
// +Y up. Its pose is the object's world position and rotation (scale is ignored).
//
// Coordinates:
//   screen   - pixels of the whole screen (Screen), origin bottom-left, y up;
//   viewport - normalised inside the camera's rect: (0, 0) bottom-left to (1, 1) top-right;
//   z of a projected point - its distance in front of the camera along the forward axis,
//            negative behind (x and y of a point behind the camera are mirrored, as the
//            perspective divide makes them: test z before using them).
//
// For the renderer, viewMatrix() turns the left-handed world into OpenGL's right-handed eye
// space (camera forward becomes -Z) and projectionMatrix() is the usual OpenGL perspective
// (clip depth -1..1).
//
// Drawing: the renderer draws every enabled camera, the ones with a targetTexture first, then
// the others by depth. A camera with a targetTexture draws into that named render texture
// (targetWidth x targetHeight pixels, see render_texture.h) instead of the screen, and its
// pixel rect and aspect are taken from the texture. Only objects whose layer bit is set in
// cullingMask are drawn.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

// What a camera does to its rect before drawing: the sky gradient of the scene's SkyAndFog,
// a solid backgroundColor, only the depth (draw over what cameras before it drew), or nothing.
enum class CameraClear : uint8_t { Sky, SolidColor, Depth, Nothing };

template <>
std::span<const char* const> enumNames<CameraClear>();

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the screen drawn into, normalised
  float depth = 0.0f;                 // drawing order: lower depths draw first
  CameraClear clearFlags = CameraClear::Sky;
  Color backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};  // for SolidColor (alpha kept in a texture)
  int cullingMask = -1;               // bit i set: objects on layer i are drawn
  std::string targetTexture;          // "" draws to the screen
  int targetWidth = 512;              // pixels of the target texture
  int targetHeight = 512;

  // The first enabled camera on an active object tagged "MainCamera", or null. The answer is
  // kept and only searched again once that camera is gone, disabled, deactivated or retagged.
  static Camera* main();
  // Every camera that is active and enabled, in no particular order (the renderer sorts by depth).
  static const std::vector<Camera*>& enabledCameras();

  // The camera's part of the screen (or of its target texture), in pixels.
  Rect pixelRect() const;
  // Whether objects on this layer (0..31) are drawn by this camera.
  bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u); }
  // Width over height of pixelRect().
  float aspect() const;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // Rays start on the near plane and have unit direction. The viewport point's z is ignored.
  Ray viewportPointToRay(Vec3 viewport) const;
  Ray screenPointToRay(Vec2 pixels) const;
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  // The world point at this viewport or screen position and z in front of the camera.
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;

  void onEnable() override;
  void onDisable() override;

 private:
  // The camera-space point (x right, y up, z forward) seen at this viewport position, z ahead.
  Vec3 viewportToCameraSpace(Vec2 viewport, float z) const;

  // Position in enabledCameras(), or -1; a copy of the camera starts unlisted.
  struct ListIndex {
    int value = -1;
    ListIndex() = default;
    ListIndex(const ListIndex&) {}
    ListIndex& operator=(const ListIndex&) { return *this; }
  };
  ListIndex listIndex_;
};

}  // namespace engine
