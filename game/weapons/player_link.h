#pragma once
// What the guns need of the player, through its typed view: the movement state, the
// run-animation counter, the switch to walking, and the player camera. Without a player view
// the player counts as standing idle and the main camera is the player camera.
#include "game/core/player_view.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace PlayerLink {

bool IsState(PlayerStates s);
// m_RunAnimCounter = 0.
void ResetRunAnimCounter();
void SetPlayerState(PlayerStates s);
// The player camera (the object that carries it), or null.
engine::SceneObject* PlayerCamera();
engine::Camera* PlayerCameraComponent();

}  // namespace PlayerLink
