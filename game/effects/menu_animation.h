#pragma once
// Slides or scales a widget in each time it is enabled and puts it back when disabled. The
// level-complete panel's children use it once the reward count-up has finished.
#include "engine/core/component.h"

class MenuAnimation : public engine::Component {
 public:
  enum class EnumAnimType { POSITION, SCALE };
  EnumAnimType m_AnimType = EnumAnimType::POSITION;
};
