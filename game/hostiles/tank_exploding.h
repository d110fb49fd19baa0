#pragma once
// A tank's explosion: as Explosion, removed after six seconds.
#include "engine/core/component.h"

class TankExploding : public engine::Component {
 public:
  void start() override;
};
