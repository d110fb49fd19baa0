#pragma once
// What the guns need of the player camera manager: its movement state, the run-animation
// counter the fire handlers reset, the switch to walking, and the player camera. The manager is
// reached through the type registry by its registered names, so the weapons neither include
// nor depend on the player code; without a camera manager the player counts as standing idle.
#include "engine/core/scene_object.h"

namespace engine {
class Camera;
}

namespace PlayerLink {

// The values of CameraManager::enumPlayerStates that the guns test.
enum class PlayerState { IDLE = 0, WALK = 1, RUN = 2 };

bool IsState(PlayerState s);
// m_RunAnimCounter = 0.
void ResetRunAnimCounter();
void SetPlayerState(PlayerState s);
// The player camera (the object that carries it), or null.
engine::SceneObject* PlayerCamera();
engine::Camera* PlayerCameraComponent();

}  // namespace PlayerLink
