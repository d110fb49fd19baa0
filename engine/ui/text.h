#pragma once
// A text label: the text, its colour, size and alignment. The UI layer lays it out in its
// object's rectangle and draws it.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight };

class Text : public Component {
 public:
  std::string text;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float fontSize = 24.0f;  // reference-canvas pixels
  TextAlign alignment = TextAlign::MiddleCenter;

  // Rebuilds nothing when the text is unchanged, so labels can be set every frame cheaply.
  void setText(std::string_view value) {
    if (text != value) {
      text.assign(value);
      ++version_;
    }
  }
  // Bumped whenever the text changes; the drawing side rebuilds glyphs only then.
  uint32_t version() const { return version_; }

 private:
  uint32_t version_ = 0;
};

}  // namespace engine
