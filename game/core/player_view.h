#pragma once
// What the guns read of the player and may change: the movement state, the run-animation
// counter the fire handlers reset, and the rig that carries the player camera. The player's
// camera manager implements it and installs the lookup, so the guns reach the player by type
// without including the player code.
#include "game/core/provided.h"

namespace engine {
class SceneObject;
}

enum class PlayerStates { IDLE, WALK, RUN, JUMP, CROUCH };

class PlayerView : public Provided<PlayerView> {
 public:
  virtual PlayerStates PlayerState() const = 0;
  virtual void SetPlayerState(PlayerStates playerState) = 0;
  virtual void ResetRunAnimCounter() = 0;
  // The object whose children hold the player camera.
  virtual engine::SceneObject& PlayerRig() = 0;

 protected:
  ~PlayerView() = default;
};
