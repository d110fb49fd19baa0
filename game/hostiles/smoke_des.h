#pragma once
// A smoke effect: removes its object 5.5 seconds after it appears.
#include "engine/core/component.h"

class smokeDes : public engine::Component {
 public:
  void start() override;
};
