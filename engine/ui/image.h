#pragma once
// An image: a solid or rounded rectangle, or a named procedural icon, tinted by its colour.
// The UI layer draws it in its object's rectangle.
#include <string>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class Image : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string sprite;          // "" draws a plain rectangle; otherwise an icon or sprite name
  float cornerRadius = 0.0f;   // reference-canvas pixels
  bool raycastTarget = true;   // whether it catches touches (as a panel does)
};

}  // namespace engine
