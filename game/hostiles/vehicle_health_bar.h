#pragma once
// A hostile's health bar on the HUD: a copy of the family's bar template under the gameplay
// panel, hidden until a hit shows it, floating over a marker of the hostile in the 3D view.
// The owner removes it when it is removed itself: the HUD outlives the gameplay scene, so a
// bar left behind would pile up over a run.
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "game/hostiles/vehicle_links.h"

namespace engine {
class Camera;
class Slider;
}  // namespace engine

class VehicleHealthBar {
 public:
  // Makes the copy (once) and hides it; nothing without a template.
  void Create(HostileFamily family);
  bool Exists() const { return bar_.alive(); }
  engine::SceneObject* Object() const { return bar_.get(); }
  void Show(bool shown);
  void SetValue(float health);
  // Moves the bar over the marker's screen point, `lift` pixels higher.
  void Place(const engine::Camera* camera, const engine::SceneObject* marker, float lift);
  void Remove();

 private:
  engine::ObjectRef bar_;
  engine::Ref<engine::Slider> slider_;
};
