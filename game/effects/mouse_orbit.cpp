/*
 * Turns drag input, leftover motion or an idle spin into a yaw x and a pitch y, then rebuilds the
 * object's whole pose from them. The two angles carry over from frame to frame, so a pose set by
 * other code is overwritten at the next update. start() seeds them from the placed rotation, which
 * keeps the authored view direction.
 */
#include "game/effects/mouse_orbit.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

REDOUBT_COMPONENT(MouseOrbit) {
  t.field("target", &MouseOrbit::target);
  t.field("distance", &MouseOrbit::distance);
  t.field("xSpeed", &MouseOrbit::xSpeed);
  t.field("ySpeed", &MouseOrbit::ySpeed);
  t.field("yMinLimit", &MouseOrbit::yMinLimit);
  t.field("yMaxLimit", &MouseOrbit::yMaxLimit);
  t.field("x", &MouseOrbit::x);
  t.field("y", &MouseOrbit::y);
  t.field("isDrag", &MouseOrbit::isDrag);
  t.field("MouseAxisX", &MouseOrbit::MouseAxisX);
  t.field("MouseAxisY", &MouseOrbit::MouseAxisY);
  t.method("IsDraging", &MouseOrbit::IsDraging);
  t.method("IsNotDraging", &MouseOrbit::IsNotDraging);
}

namespace {
// Degrees of orbit per unit of drag axis, and the idle spin, at a speed of 1.
constexpr float kAxisScale = 0.02f;
constexpr float kMaxTurn = 2.0f;
constexpr float kIdleSpin = 0.1f * 0.02f;
constexpr float kInertiaDecay = 0.02f;
}  // namespace

float MouseOrbit::ClampAngle(float angle, float min, float max) {
  // With limits -20 and 80, -370 becomes -10 and passes, while 730 becomes 370 and is cut to 80.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void MouseOrbit::start() {
  engine::Vec3 euler = object().eulerAngles();
  x = euler.y;
  // Angles read back in [0, 360): a camera tilted up 10 degrees reads 350, which is a pitch of -10,
  // not one past the upper limit.
  y = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
  cam = engine::Ref<engine::Camera>(getComponent<engine::Camera>());
  // Physics would otherwise turn the body against the rotation written in update().
  if (engine::Rigidbody* body = getComponent<engine::Rigidbody>()) body->freezeRotation = true;
  // The time scale belongs to the world, so this affects more than the camera.
  world().setTimeScale(1.0f);
}

void MouseOrbit::update() {
  if (isDrag) {
    const engine::Input* input = engine::Input::current();
    float ax = input ? input->axis("Mouse X") : 0.0f;
    float ay = input ? input->axis("Mouse Y") : 0.0f;
    // At xSpeed 250 an axis value of 0.2 turns 0.2 * 250 * 0.02 = 1 degree; from 0.4 up the cap of
    // 2 applies. The value is replaced each held frame, so a drag held still leaves no motion to
    // carry on.
    MouseAxisX = std::clamp(ax * xSpeed * kAxisScale, -kMaxTurn, kMaxTurn);
    MouseAxisY = std::clamp(ay * ySpeed * kAxisScale, -kMaxTurn, kMaxTurn);
    x += MouseAxisX;
    y -= MouseAxisY;
  } else if (MouseAxisX == 0.0f && MouseAxisY == 0.0f) {
    // At xSpeed 250 this is 0.5 degrees a frame.
    x += xSpeed * kIdleSpin;
  } else {
    x += MouseAxisX;
    y -= MouseAxisY;
    // Stepping stops at exactly 0, which the idle test above relies on. From the cap of 2 that
    // takes about 100 frames.
    MouseAxisX = engine::moveToward(MouseAxisX, 0.0f, kInertiaDecay);
    MouseAxisY = engine::moveToward(MouseAxisY, 0.0f, kInertiaDecay);
  }
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  rotation = engine::quatFromEuler(engine::Vec3(y, x, 0.0f));
  const engine::SceneObject* around = target.get();
  // Backing off along the rotated view axis keeps the target in the centre of the view.
  position = rotation * engine::Vec3(0.0f, 0.0f, -distance) + (around ? around->position() : engine::Vec3(0.0f));
  object().setPositionAndRotation(position, rotation);
}
