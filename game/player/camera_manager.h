#pragma once
// The player's view: swipes in the camera-rotate area turn the body (yaw) and tilt the camera
// (pitch) within their limits, the weapon holder sways while idle, and the jump button lifts
// the body off the firing position and tilts the guns through the jump. It sits on the player
// body; the camera object is its child and the weapon holder the camera's first child.
#include "engine/core/component.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "game/core/player_view.h"

namespace engine {
class SceneObject;
}

class CameraManager : public engine::Component, public PlayerView {
 public:
  using enumPlayerStates = PlayerStates;

  engine::ObjectRef m_PlayerCamera;
  enumPlayerStates m_PlayerState = enumPlayerStates::IDLE;
  enumPlayerStates m_PrevPlayerState = enumPlayerStates::IDLE;
  float capsuleColiderCenterPointY = -0.24f;  // rest height of the weapon holder, local y
  float capsuleColiderCenterPointZ = 0.25f;   // rest offset of the weapon holder, local x and z
  float WalkLerpVal = 0.0f;
  bool reverseWalkLerp = false;
  float m_CurrentIntensity = 0.0f;
  float IdleAnimIntensity = 1.0f;
  float IdleAnimSpeed = 1.0f;     // sway phase per second
  float JumpAnimIntensity = 1.0f; // the push is 10 times this, in newtons
  float JumpAnimAfterShockIntensity = 0.06f;
  float JumpAnimSpeed = 1.0f;
  bool reverseJumpLerp = false;
  float m_RunAnimCounter = 0.0f;
  engine::ObjectRef m_GroundPlayerPoint;
  float MinY = -30.0f;  // degrees, world yaw
  float MaxY = 30.0f;
  engine::Vec3 oldMousePos{0.0f};  // pixels, where the rotation finger was last seen; z is 0
  int m_TouchIdCamRot = -1;
  bool Isjump = false;
  float JumpLerpVal = 0.0f;
  bool JumpAfterShock = false;
  float XRotLerpVAl = 0.0f;

  // The cached instance, looked up in the loaded scenes when none is cached or it is gone.
  static CameraManager* Instance();

  void update() override;

  void OnBtnJump();
  void SetPlayerState(enumPlayerStates playerState) override;
  enumPlayerStates PlayerState() const override { return m_PlayerState; }
  void ResetRunAnimCounter() override { m_RunAnimCounter = 0.0f; }
  engine::SceneObject& PlayerRig() override { return object(); }
  static float ClampAngle(float XRot, float min, float max);
  // Index of the first touch with this finger id in this frame's list, or -1.
  static int GetTouchIndFromID(int FingerID);

  // The player body: the parent of the camera object (this object when there is no camera).
  engine::SceneObject* Body() const;
  // The weapon holder: the camera object's first child, or null.
  engine::SceneObject* WeaponHolder() const;

 private:
  void TouchLook();
  void IdleAnim(float speed);
  void JumpAnim(float speed);
  void SetHolderPitch(engine::SceneObject& holder, float pitch);
  // An upward force on the body's rigid body for one physics step, in newtons.
  void PushBody(float force);
  // A ray 0.1 long straight down from the ground point hits something.
  bool OnGround() const;

  static engine::Ref<CameraManager> instance;
};

template <>
std::span<const char* const> engine::enumNames<CameraManager::enumPlayerStates>();
