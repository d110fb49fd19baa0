#pragma once
// Fades a full-screen overlay image in or out. Fading in takes the overlay from opaque to clear,
// starting 0.8 s after the scene was loaded so the first heavy frames of a level stay covered;
// fading out takes it from clear to opaque and then shows the game-over panel. The overlay
// object is hidden at the end of each fade. A new fade replaces one under way.
//
// The routines belong to this component: put it on an object that stays active (not on the
// overlay itself, which each fade hides).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/types.h"

namespace engine {
class Image;
}

class LevelLoadFade : public engine::Component {
 public:
  static constexpr int kOverlayLayer = 14;

  engine::ObjectRef LevelLoadFadeobj;
  engine::Ref<engine::Image> fadeImage;

  // fadeLength in seconds of game time; fadeIn: opaque to clear, else clear to opaque.
  void FadeAndLoadLevel(engine::Color color, float fadeLength, bool fadeIn);

 private:
  engine::Routine FadeIn(float fadeLength);
  engine::Routine FadeOut(float fadeLength);
  void HideOverlay();
};
