#pragma once
// The root of a UI tree. Its objects are laid out in reference-canvas units (1280x720 landscape
// by default), scaled to the screen; children of the canvas are laid out in the screen's safe
// area unless their UiRect says otherwise. Canvases draw in increasing sortOrder, each over the
// ones before.
//
// A canvas inside another canvas's tree is no root: it is laid out and drawn as part of the
// outer one (its own fields are ignored).
//
// The canvas object's transform is not touched: the positions the layout writes for the objects
// under it are in reference units relative to it (see UiRect).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace engine {

enum class CanvasScaleMode {
  // Blended by matchWidthOrHeight.
  MatchWidthOrHeight,
  // The largest scale at which the whole reference resolution fits: a layout made for it never
  // runs out of room (wider screens get a wider canvas, squarer ones a taller one).
  Expand,
};

class Canvas : public Component {
 public:
  float referenceWidth = 1280.0f;
  float referenceHeight = 720.0f;
  CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
  // 0 scales by width, 1 by height; values between blend the two geometrically. Height by
  // default: landscape phones are 16:9 or wider, so the reference height always fits and a
  // 20:9 phone gets a wider canvas (1600x720 at 2400x1080).
  float matchWidthOrHeight = 1.0f;
  int sortOrder = 0;

  // Screen pixels per reference unit for a screen of this size.
  static float scaleFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight,
                        float match);
  static float expandScaleFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight);
  float scaleFor(float screenWidth, float screenHeight) const;

  // As of the last layout pass (1 and empty before it).
  float scaleFactor() const { return laidOut_.scale; }
  // The whole screen and its safe area, in reference units (origin bottom-left).
  Rect rect() const { return laidOut_.full; }
  Rect safeRect() const { return laidOut_.safe; }

  // Canvases that are active and enabled (nested ones too), in drawing order as of the last
  // layout pass.
  static const std::vector<Canvas*>& enabledCanvases();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class UiLayoutPass;
  // What the layout pass last laid out the tree for; a copy starts unlaid.
  struct LaidOut {
    bool valid = false;
    int width = 0, height = 0;
    float scale = 1.0f;
    Rect full, safe;
    uint64_t enableOrder = 0;
    int listIndex = -1;  // position in enabledCanvases(), or -1
    LaidOut() = default;
    LaidOut(const LaidOut&) {}
    LaidOut& operator=(const LaidOut&) { return *this; }
  };
  static std::vector<Canvas*>& list();
  LaidOut laidOut_;
};

}  // namespace engine
