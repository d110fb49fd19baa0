#pragma once
// What the strike buttons of the menu controller need of the parts above it: starting a
// support jet on its path and the player's health. The strikes implement it and install the
// lookup, so the menus reach the jet and the player by type without including them.
#include "game/core/provided.h"

namespace engine {
class SceneObject;
}

class SupportStrikes : public Provided<SupportStrikes> {
 public:
  // Heads the support jet carried by `jet` for waypoint `index` of its path; false when the
  // object carries no jet.
  virtual bool StartSupportJet(engine::SceneObject& jet, int index) = 0;
  // The player's health (on the level controller's player or below it); null without a player.
  virtual float* PlayerHealth() = 0;

 protected:
  ~SupportStrikes() = default;
};
