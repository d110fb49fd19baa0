#pragma once
// A light. The directional light (the sun) shines along its object's +Z; point lights shine
// from their object's position to `range` metres, fading to nothing there. Every frame draws
// with the first enabled directional light and up to kMaxPointLights point lights, the
// nearest to the camera first. Switching a light is enabling or disabling the component.
// Light is computed at mesh vertices: a point light brightens the models near it (the gun and
// whoever stands by a muzzle flash) but hardly a floor whose vertices lie 20 m apart.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/math/types.h"
#include "engine/render/enabled_list.h"

namespace engine {

enum class LightType : uint8_t { Directional, Point };

template <>
std::span<const char* const> enumNames<LightType>();

inline constexpr int kMaxPointLights = 4;

class Light : public Component {
 public:
  LightType lightType = LightType::Directional;
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // metres, point lights only
  // Whether a point light near the ground lights a pool on it. A light at the eye (the
  // player's own muzzle flash) would pool over the bottom of the screen, the dearest pixels of
  // a frame, for a flash the gun's own lighting already shows.
  bool lightsGround = true;

  static const std::vector<Light*>& enabledLights() { return EnabledList<Light>::items(); }

  void onEnable() override;
  void onDisable() override;

 private:
  ListIndex listIndex_;
};

}  // namespace engine
