#pragma once
// The look of a scene's air: the sky gradient cameras clear to, the hemispheric ambient light
// and distance fog. One per scene; the first enabled one is used, and without any the
// defaults below apply.
//
// The sky runs from skyHorizonColor at the horizon to skyTopColor straight up; below the
// horizon it fades to skyBottomColor. Ambient light comes from ambientSkyColor above and
// ambientGroundColor below, blended by how much a surface faces up. Fog blends a surface into
// fogColor linearly from fogStart to fogEnd metres from the camera; set the horizon colour to
// the fog colour so distant ground meets the sky without a seam.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/enabled_list.h"

namespace engine {

class SkyAndFog : public Component {
 public:
  Color skyTopColor{0.33f, 0.55f, 0.85f, 1.0f};
  Color skyHorizonColor{0.75f, 0.83f, 0.9f, 1.0f};
  Color skyBottomColor{0.45f, 0.45f, 0.42f, 1.0f};
  Color ambientSkyColor{0.45f, 0.5f, 0.6f, 1.0f};
  Color ambientGroundColor{0.3f, 0.27f, 0.22f, 1.0f};
  bool fog = true;
  Color fogColor{0.75f, 0.83f, 0.9f, 1.0f};
  float fogStart = 40.0f;  // metres
  float fogEnd = 250.0f;   // metres

  // The settings in use: the first enabled SkyAndFog, or null.
  static const SkyAndFog* current();

  void onEnable() override;
  void onDisable() override;

 private:
  ListIndex listIndex_;
};

}  // namespace engine
