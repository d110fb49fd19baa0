#pragma once
// An image: a solid or rounded rectangle (or its outline), or a named procedural icon (see
// ui_icons.h), tinted by its colour. The UI layer draws it in its object's rectangle; a sprite
// name that is no icon draws the plain rectangle.
#include <string>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class Image : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string sprite;          // "" draws a plain rectangle; otherwise an icon or sprite name
  float cornerRadius = 0.0f;   // reference-canvas pixels
  float outlineWidth = 0.0f;   // reference-canvas pixels; above 0 only an outline of a plain rectangle is drawn
  bool raycastTarget = true;   // whether it catches touches (as a panel does)
};

}  // namespace engine
