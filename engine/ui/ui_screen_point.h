#pragma once
// Placing a UI object at a point of the screen, as an overlay follows something in the 3D view.
#include "engine/math/types.h"

namespace engine {

class SceneObject;

// Moves the object so that its rect's pivot lies on the screen point (pixels, origin bottom-
// left). Needs the nearest ancestor with a UiRect to have been laid out; false (nothing moved)
// otherwise. The layout keeps the new place (its anchoredPosition follows).
bool placeAtScreenPoint(SceneObject& object, Vec2 pixels);

}  // namespace engine
