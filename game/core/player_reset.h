#pragma once
// What a level reset asks of the player (leaving for home, restarting, the next level), kept by
// the player side: the menus reach it without including the player.
#include "game/core/provided.h"

class PlayerReset : public Provided<PlayerReset> {
 public:
  // Back to full health; returns the health the bar should show.
  virtual float ResetHealth() = 0;

 protected:
  ~PlayerReset() = default;
};
