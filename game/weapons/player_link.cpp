/*
 * Each function looks up the current player view at the time of the call, so callers never hold a
 * view that may since have been replaced. PlayerCamera relies on PlayerCameraComponent, which
 * remembers its last search.
 */
#include "game/weapons/player_link.h"

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace PlayerLink {

bool IsState(PlayerStates s) {
  PlayerView* view = PlayerView::Current();
  return view ? view->PlayerState() == s : s == PlayerStates::IDLE;
}

void ResetRunAnimCounter() {
  if (PlayerView* view = PlayerView::Current()) view->ResetRunAnimCounter();
}

void SetPlayerState(PlayerStates s) {
  if (PlayerView* view = PlayerView::Current()) view->SetPlayerState(s);
}

engine::Camera* PlayerCameraComponent() {
  // The camera of the rig that carries the player view; without one, the main camera.
  PlayerView* view = PlayerView::Current();
  if (!view) return engine::Camera::main();
  static engine::ObjectRef rig;
  static engine::Ref<engine::Camera> camera;
  engine::SceneObject& current = view->PlayerRig();
  // The search through the rig's children is repeated only when the rig has changed or the
  // remembered camera is gone. The result can be null when the rig carries no camera.
  if (!(rig == engine::ObjectRef(&current)) || !camera.alive()) {
    rig = engine::ObjectRef(&current);
    camera = engine::Ref<engine::Camera>(current.getComponentInChildren<engine::Camera>(true));
  }
  return camera.get();
}

engine::SceneObject* PlayerCamera() {
  engine::Camera* c = PlayerCameraComponent();
  return c ? &c->object() : nullptr;
}

}  // namespace PlayerLink
