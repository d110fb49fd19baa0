#pragma once
// The part of the screen not covered by notches, rounded corners or system bars, as insets from
// each edge in pixels. The platform sets it (phones report it; desktop windows have none); the
// UI layout keeps everything anchored to a canvas's edges inside it.
#include "engine/math/rect.h"

namespace engine {

struct SafeAreaInsets {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

// Negative insets are taken as zero.
void setSafeAreaInsets(const SafeAreaInsets& insets);
const SafeAreaInsets& safeAreaInsets();
// The screen of this size minus the insets, in pixels (never smaller than zero).
Rect safeAreaRect(int width, int height);

}  // namespace engine
