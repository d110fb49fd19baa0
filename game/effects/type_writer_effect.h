#pragma once
// Reveals a text letter by letter on a label, TypingSpeed characters a second, one step a
// frame; the run ends with the whole text shown. Characters are UTF-8 code points, so a step
// never shows half of one.
//
// Two runs on one label both write to it, the later one last each frame. A run stops early when
// its label is removed, or with this component's object.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

class TypeWriterEffect : public engine::Component {
 public:
  float TypingSpeed = 20.0f;  // characters a second

  void Run(std::string TextToType, engine::Text* textLabel);

 private:
  engine::Routine Reveal(std::string text, engine::Ref<engine::Text> label);
};
