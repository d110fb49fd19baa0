/*
 * Turns the view from touches and animates the held weapon while the player idles or jumps. Each
 * update first lets the finger that owns the look pitch the camera and yaw the body, then runs the
 * animation of the current state. The idle and jump animations both move the weapon holder, the
 * camera's first child, and share WalkLerpVal, so the sway fades out during a jump and resumes
 * from there. A jump starts in OnBtnJump, passes through wind-up, flight and landing shock, and
 * ends by restoring the state saved at its start.
 */
#include "game/player/camera_manager.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_router.h"
#include "engine/input/rect_widget.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/physics/rigidbody.h"
#include "game/core/battle_state.h"
#include "game/core/update_order.h"
#include "game/hud/ui_manager.h"
#include "game/weapons/weapon_manager.h"
#include "game/core/singleton.h"

using States = CameraManager::enumPlayerStates;

template <>
std::span<const char* const> engine::enumNames<States>() {
  static constexpr const char* kNames[] = {"IDLE", "WALK", "RUN", "JUMP", "CROUCH"};
  return kNames;
}

engine::Ref<CameraManager> CameraManager::instance;

namespace {

// The idle sway moves the weapon holder by up to the intensity on each of its axes. Beyond half
// of the view's half-height at the holder's distance from the eye the gun drifts off screen.
void WarnSway(const CameraManager& m, const engine::CheckReporter& report) {
  const engine::SceneObject* cam = m.m_PlayerCamera.get();
  const engine::Camera* camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
  if (!camera) return;
  // The same point IdleAnim sways from; x takes the Z setting there as well.
  const engine::Vec3 rest(m.capsuleColiderCenterPointZ, m.capsuleColiderCenterPointY, m.capsuleColiderCenterPointZ);
  // The larger of the two intensities counts, because the current one only creeps towards the set
  // one and may start above it. The root of 3 is there because the same offset is applied to all
  // three axes: 0.02 on each makes about 0.035 m in a straight line.
  const float reach = std::max(std::abs(m.IdleAnimIntensity), std::abs(m.m_CurrentIntensity)) * std::sqrt(3.0f);
  // For a holder 1 m from the eye and a 60 degree field of view this is 0.5 * 1 * tan(30°), about
  // 0.29 m.
  const float allowed = 0.5f * glm::length(rest) * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  if (reach > allowed) {
    report("IdleAnimIntensity", engine::concat("the idle sway carries the gun up to ", reach, " m from where it rests, ",
                                               "more than the ", allowed, " m that keep it in the camera's view"));
  }
}

}  // namespace

REDOUBT_COMPONENT(CameraManager) {
  t.field("m_PlayerCamera", &CameraManager::m_PlayerCamera);
  t.field("m_PlayerState", &CameraManager::m_PlayerState);
  t.field("m_PrevPlayerState", &CameraManager::m_PrevPlayerState);
  t.field("capsuleColiderCenterPointY", &CameraManager::capsuleColiderCenterPointY);
  t.field("capsuleColiderCenterPointZ", &CameraManager::capsuleColiderCenterPointZ);
  t.field("WalkLerpVal", &CameraManager::WalkLerpVal);
  t.field("reverseWalkLerp", &CameraManager::reverseWalkLerp);
  t.field("m_CurrentIntensity", &CameraManager::m_CurrentIntensity);
  t.field("IdleAnimIntensity", &CameraManager::IdleAnimIntensity);
  t.field("IdleAnimSpeed", &CameraManager::IdleAnimSpeed);
  t.field("JumpAnimIntensity", &CameraManager::JumpAnimIntensity);
  t.field("JumpAnimAfterShockIntensity", &CameraManager::JumpAnimAfterShockIntensity);
  t.field("JumpAnimSpeed", &CameraManager::JumpAnimSpeed);
  t.field("reverseJumpLerp", &CameraManager::reverseJumpLerp);
  t.field("m_RunAnimCounter", &CameraManager::m_RunAnimCounter);
  t.field("m_GroundPlayerPoint", &CameraManager::m_GroundPlayerPoint);
  t.field("MinY", &CameraManager::MinY);
  t.field("MaxY", &CameraManager::MaxY);
  t.field("oldMousePos", &CameraManager::oldMousePos);
  t.field("m_TouchIdCamRot", &CameraManager::m_TouchIdCamRot);
  t.field("Isjump", &CameraManager::Isjump);
  t.field("JumpLerpVal", &CameraManager::JumpLerpVal);
  t.field("JumpAfterShock", &CameraManager::JumpAfterShock);
  t.field("XRotLerpVAl", &CameraManager::XRotLerpVAl);
  t.warn(&WarnSway);
  t.updateOrder(update_order::kPlayerView);
  t.method("OnBtnJump", &CameraManager::OnBtnJump);
  t.method("SetPlayerState", &CameraManager::SetPlayerState);
}

namespace {

engine::RectWidget* WidgetOf(const engine::ObjectRef& ref) {
  engine::SceneObject* o = ref.get();
  return o ? o->getComponent<engine::RectWidget>() : nullptr;
}

bool Over(const engine::PointerRouter& router, int fingerId, const engine::RectWidget* w) {
  return w && router.isPointerOver(fingerId, *w);
}

// A cancelled touch counts as lifted, otherwise a finger the system takes away would not hand the
// look on.
bool Lifted(engine::TouchPhase phase) {
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled;
}

}  // namespace

namespace {
// As a function the lookup finds whichever camera manager exists when it is asked, not one that
// had to exist at start-up.
const bool kViewInstalled = PlayerView::InstallLookup([]() -> PlayerView* { return CameraManager::Instance(); });
}

CameraManager* CameraManager::Instance() { return CachedInstance(instance); }

// Falls back to this component's own object when the camera is unset or has no parent, so the
// result is never null and callers use it unchecked.
engine::SceneObject* CameraManager::Body() const {
  engine::SceneObject* cam = m_PlayerCamera.get();
  return cam && cam->parent() ? cam->parent() : &object();
}

engine::SceneObject* CameraManager::WeaponHolder() const {
  engine::SceneObject* cam = m_PlayerCamera.get();
  return cam ? cam->child(0) : nullptr;
}

// Keeps the state being left, which JumpAnim returns to when it finishes.
void CameraManager::SetPlayerState(enumPlayerStates playerState) {
  m_PrevPlayerState = m_PlayerState;
  m_PlayerState = playerState;
}

// Takes an angle in [0, 360), where looking up past level reads as just under 360. A negative min
// is wrapped the same way, so limits of -50 and 50 allow 0 to 50 and 310 to 360. An angle of 60
// comes back as 50, and 300 as 310.
float CameraManager::ClampAngle(float XRot, float min, float max) {
  float minWrapped = min < 0.0f ? min + 360.0f : min;
  if (XRot < 180.0f && XRot > max) return max;
  if (XRot > 180.0f && XRot < minWrapped) return minWrapped;
  return XRot;
}

int CameraManager::GetTouchIndFromID(int FingerID) {
  const engine::Input* input = engine::Input::current();
  return input ? input->touchIndex(FingerID) : -1;
}

// TouchLook uses the current Input without a null check, so it may be called only behind this
// test. WALK, RUN and CROUCH have no animation here.
void CameraManager::update() {
  const engine::Input* input = engine::Input::current();
  if (input && input->touchCount() > 0) TouchLook();
  switch (m_PlayerState) {
    case States::IDLE: IdleAnim(IdleAnimSpeed); break;
    case States::JUMP: JumpAnim(JumpAnimSpeed); break;
    default: break;
  }
}

void CameraManager::TouchLook() {
  if (!battle::Running()) return;
  UIManager* ui = UIManager::Instance();
  const engine::PointerRouter* router = engine::PointerRouter::current();
  if (!ui || !router) return;
  const engine::Input& input = *engine::Input::current();
  const engine::RectWidget* area = WidgetOf(ui->m_TouchCamRotateArea);
  const engine::RectWidget* fire = WidgetOf(ui->m_btnFireR);

  // A finger that goes down on the right-hand fire button may start turning the view, but
  // never takes it from a finger that already turns it. The area lies under the buttons, so
  // fingers on them are inside it too.
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch& t = input.touch(i);
    if (t.phase != engine::TouchPhase::Began || !Over(*router, t.fingerId, area)) continue;
    // A finger landing elsewhere in the area takes the look over even from one that holds it; only
    // a finger on the fire button has to find it free.
    if (m_TouchIdCamRot == -1 || !Over(*router, t.fingerId, fire)) {
      oldMousePos = engine::Vec3(t.position, 0.0f);
      m_TouchIdCamRot = t.fingerId;
    }
  }

  // The finger is remembered by id and looked up each frame, since its place in the touch list can
  // change as others come and go. If it is no longer listed, the look is released.
  int index = GetTouchIndFromID(m_TouchIdCamRot);
  if (index < 0) {
    m_TouchIdCamRot = -1;
    return;
  }
  const engine::Touch& finger = input.touch(index);
  // The travel since the last frame: none in the frame a finger goes down, and none for what
  // it moved while the look was off (a pause), so the view never jumps.
  const engine::Vec2 d = finger.deltaPosition;
  if (d != engine::Vec2(0.0f)) {
    // Ten pixels of travel make one degree; dragging up looks up, dragging right turns right.
    // The sum is wrapped into [0, 360) first, as ClampAngle expects: a fast swipe across 0 in
    // one frame would otherwise slip past the limit (0 - 60 is not below 310).
    if (engine::SceneObject* cam = m_PlayerCamera.get()) {
      engine::Vec3 e = cam->eulerAngles();
      // From a pitch of 5, dragging up 200 pixels gives -15, wrapped to 345, which is inside the
      // limits. From 320, dragging up 150 gives 305, held at 310.
      e.x = ClampAngle(engine::wrapAngle360(e.x - d.y / 10.0f), -50.0f, 50.0f);
      cam->setEulerAngles(e);
    }
    // Yaw goes to the body and pitch to the camera, so the body stays upright and carries the
    // camera round with it.
    engine::SceneObject* body = Body();
    engine::Vec3 e = body->eulerAngles();
    e.y = ClampAngle(engine::wrapAngle360(e.y + d.x / 10.0f), MinY, MaxY);
    body->setEulerAngles(e);
  }
  // Kept as the record of where the rotation finger was last seen.
  oldMousePos = engine::Vec3(finger.position, 0.0f);

  if (Lifted(finger.phase)) {
    // The view passes to another finger resting in the area, or is released.
    int lifted = m_TouchIdCamRot;
    m_TouchIdCamRot = -1;
    for (int i = 0; i < input.touchCount(); ++i) {
      const engine::Touch& t = input.touch(i);
      // Fingers lifted in this same frame are passed over too, as they would be gone by the next
      // one. The first match in the list gets the look.
      if (t.fingerId != lifted && !Lifted(t.phase) && Over(*router, t.fingerId, area)) {
        oldMousePos = engine::Vec3(t.position, 0.0f);
        m_TouchIdCamRot = t.fingerId;
        break;
      }
    }
  }
}

// Sets the pitch outright and clears the yaw, but leaves the roll as it was.
void CameraManager::SetHolderPitch(engine::SceneObject& holder, float pitch) {
  float roll = holder.localEulerAngles().z;
  holder.setLocalEulerAngles(engine::Vec3(pitch, 0.0f, roll));
}

void CameraManager::IdleAnim(float speed) {
  // Standing still, the crosshair closes to its minimum.
  if (WeaponManager* weapons = WeaponManager::Instance()) weapons->m_CrossHairScale = weapons->m_CrossHairScaleMin;
  float dt = engine::deltaTime();
  // Eases towards the set intensity at 0.03 per second, so a changed setting does not make the gun
  // jump.
  m_CurrentIntensity = engine::moveToward(m_CurrentIntensity, IdleAnimIntensity, 0.03f * dt);
  // WalkLerpVal runs up to 1 and back to 0, taking 1 / speed seconds each way. It may overshoot an
  // end by one frame's step, 0.98 to 1.02 say, so it is clamped where the sway is worked out.
  if (!reverseWalkLerp) {
    WalkLerpVal += speed * dt;
    if (WalkLerpVal >= 1.0f) reverseWalkLerp = true;
  } else {
    WalkLerpVal -= speed * dt;
    if (WalkLerpVal <= 0.0f) reverseWalkLerp = false;
  }
  engine::SceneObject* holder = WeaponHolder();
  if (!holder) return;
  float sway = m_CurrentIntensity * std::clamp(WalkLerpVal, 0.0f, 1.0f);
  float y = capsuleColiderCenterPointY;
  float z = capsuleColiderCenterPointZ;
  // One sway value is taken off all three axes, so the gun slides along a diagonal: an intensity
  // of 0.02 halfway through the cycle moves each axis by 0.01.
  holder->setLocalPosition(engine::Vec3(z - sway, y - sway, z - sway));
  SetHolderPitch(*holder, 0.0f);
}

void CameraManager::OnBtnJump() {
  // A press is ignored until the landing shock is over as well. A restart before that would save
  // JUMP as the state to return to.
  if (Isjump || JumpAfterShock) return;
  // The landing shock ends with this flag still true, and without the reset the next jump would
  // skip its wind-up and the push.
  reverseJumpLerp = false;
  Isjump = true;
  m_PrevPlayerState = m_PlayerState;
  m_PlayerState = States::JUMP;
  JumpLerpVal = 0.0f;
  engine::SceneObject* holder = WeaponHolder();
  // The wind-up blends from the pitch the gun has now, so the tilt starts without a snap.
  XRotLerpVAl = holder ? holder->localEulerAngles().x : 0.0f;
}

// JumpLerpVal and reverseJumpLerp are used twice over: for wind-up and flight while Isjump is set,
// then for dip and recovery while JumpAfterShock is. Each phase must leave both at the values the
// next one starts from.
void CameraManager::JumpAnim(float speed) {
  float dt = engine::deltaTime();
  engine::SceneObject* holder = WeaponHolder();
  if (Isjump) {
    // Lets the idle sway die away in at most about half a second, so the recovery after landing
    // has little or none left to blend in.
    WalkLerpVal = std::max(0.0f, WalkLerpVal - 2.0f * dt);
    if (!reverseJumpLerp) {
      // Wind-up: the gun tilts up for 1.8 / speed seconds before the body leaves the ground.
      JumpLerpVal += speed / 1.8f * dt;
      if (holder) SetHolderPitch(*holder, XRotLerpVAl + (10.0f - XRotLerpVAl) * std::clamp(JumpLerpVal, 0.0f, 1.0f));
      if (JumpLerpVal >= 1.0f) {
        reverseJumpLerp = true;
        JumpLerpVal = 0.0f;
        PushBody(10.0f * JumpAnimIntensity);
      }
    } else {
      if (JumpLerpVal <= 1.0f) JumpLerpVal += speed / 3.0f * dt;
      // Continues from the 10 degrees the wind-up ended on and reaches -5 at full progress, the
      // pitch the landing shock starts with.
      if (holder) SetHolderPitch(*holder, 10.0f - 15.0f * JumpLerpVal);
      // The ground is ignored for the first half of the progress, 1.5 / speed seconds, because
      // right after the push the ray still touches the floor and would report a landing.
      if (JumpLerpVal > 0.5f && OnGround()) {
        JumpLerpVal = 0.0f;
        Isjump = false;
        reverseJumpLerp = false;
        JumpAfterShock = true;
      }
    }
    return;
  }
  if (JumpAfterShock) {
    float y = capsuleColiderCenterPointY;
    if (!reverseJumpLerp) {
      // The dip takes a quarter of a second and swings the pitch from -5 to 15; the recovery below
      // takes a third of a second and brings it from 15 to 0.
      JumpLerpVal += 4.0f * dt;
      if (JumpLerpVal >= 1.0f) {
        JumpLerpVal = 1.0f;
        reverseJumpLerp = true;
      }
      if (holder) {
        engine::Vec3 p = holder->localPosition();
        holder->setLocalPosition(engine::Vec3(p.x, y - JumpAnimAfterShockIntensity * JumpLerpVal, p.z));
        SetHolderPitch(*holder, -5.0f + 20.0f * JumpLerpVal);
      }
    } else {
      JumpLerpVal -= 3.0f * dt;
      if (JumpLerpVal <= 0.0f) {
        JumpLerpVal = 0.0f;
        JumpAfterShock = false;
        // The saved state comes back only here, once the shock has played out, which also stops
        // further calls to this method.
        m_PlayerState = m_PrevPlayerState;
      }
      if (holder) {
        float z = capsuleColiderCenterPointZ;
        float sway = m_CurrentIntensity * std::clamp(WalkLerpVal, 0.0f, 1.0f);
        holder->setLocalPosition(engine::Vec3(z - sway, y - JumpAnimAfterShockIntensity * JumpLerpVal, z - sway));
        SetHolderPitch(*holder, 15.0f * JumpLerpVal);
      }
    }
    return;
  }
  // Reached when the state was set to JUMP without OnBtnJump: no phase is running, so the previous
  // state is put back.
  m_PlayerState = m_PrevPlayerState;
}

// The speed gained depends on the body's mass and the length of the physics step: a force of 1000
// on a mass of 50 over 0.02 s adds 0.4 m/s.
void CameraManager::PushBody(float force) {
  // A continuous force for the next physics step only, not an impulse.
  if (engine::Rigidbody* body = Body()->getComponent<engine::Rigidbody>()) {
    body->addForce(engine::Vec3(0.0f, force, 0.0f), engine::ForceMode::Force);
  }
}

// Casts 0.1 m straight down from the ground point. With no point or no physics world the answer is
// false, and a jump then stays in its flight phase.
bool CameraManager::OnGround() const {
  engine::SceneObject* point = m_GroundPlayerPoint.get();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
  return point && physics && physics->raycast(point->position(), engine::Vec3(0.0f, -1.0f, 0.0f), 0.1f);
}
