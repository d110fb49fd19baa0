#pragma once
// Orbits the object it sits on (a camera) around a target (the origin without one), `distance`
// away, looking at it.
// While a drag is held (IsDraging .. IsNotDraging, bound to the press and release of a touch
// area) the drag turns the orbit; after release the last drag carries on and dies away; left
// alone it spins slowly. Every increment is per frame, not per second: a frame's turn is held to
// 2 degrees on each axis however fast the drag, and the pitch stays within yMinLimit..yMaxLimit.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class Camera;
}

class MouseOrbit : public engine::Component {
 public:
  engine::ObjectRef target;
  float distance = 10.0f;
  float xSpeed = 250.0f;  // drag sensitivity, yaw
  float ySpeed = 120.0f;  // drag sensitivity, pitch
  float yMinLimit = -20.0f;  // degrees
  float yMaxLimit = 80.0f;
  engine::Ref<engine::Camera> cam;
  engine::Quat rotation = engine::identityQuat();
  engine::Vec3 position{0.0f};
  float x = 0.0f;  // orbit yaw, degrees
  float y = 0.0f;  // orbit pitch, degrees (positive looks down on the target)
  bool isDrag = false;
  float MouseAxisX = 0.0f;  // this frame's turn in degrees, decaying after release
  float MouseAxisY = 0.0f;

  void IsDraging() { isDrag = true; }
  void IsNotDraging() { isDrag = false; }
  // Brings the angle within one turn either way, then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void start() override;
  void update() override;
};
