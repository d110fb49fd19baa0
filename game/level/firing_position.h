#pragma once
// The player's firing position in a battlefield. It sits on the battlefield's scenery root; when
// that battlefield is shown it puts the player rig (the level controller's player) at its own
// position, so each battlefield may lie at its own height.
#include "engine/core/component.h"

class FiringPosition : public engine::Component {
 public:
  void onEnable() override;
};
