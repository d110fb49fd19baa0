/*
 * Keeps one hostile's health bar on the HUD, from copying the template to destroying the copy.
 * Create has to succeed before the other calls have an effect; without a bar they do nothing.
 */
#include "game/hostiles/vehicle_health_bar.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_screen_point.h"

void VehicleHealthBar::Create(HostileFamily family) {
  if (bar_.alive()) return;
  engine::SceneObject* source = vehicle_links::HealthBarTemplate(family);
  engine::SceneObject* parent = vehicle_links::HealthBarParent();
  if (!source || !parent) return;
  engine::SceneObject* copy = engine::world().copyObject(source, parent);
  if (!copy) return;
  // Apart from the template in the HUD's tree, so paths to it find the template.
  copy->setName(source->name() + "(Clone)");
  // The reference must be set before Show, which works through it to hide the new copy.
  bar_ = copy;
  slider_ = engine::Ref<engine::Slider>(copy->getComponent<engine::Slider>());
  Show(false);
}

void VehicleHealthBar::Show(bool shown) {
  engine::SceneObject* bar = bar_.get();
  // The state is switched only when it differs, so Show can be called repeatedly at little cost.
  if (bar && bar->activeSelf() != shown) bar->setActive(shown);
}

void VehicleHealthBar::SetValue(float health) {
  if (engine::Slider* s = slider_.get()) s->setValue(health);
}

void VehicleHealthBar::Place(const engine::Camera* camera, const engine::SceneObject* marker, float lift) {
  engine::SceneObject* bar = bar_.get();
  if (!bar || !camera || !marker) return;
  engine::Vec3 p = camera->worldToScreenPoint(marker->position());
  engine::placeAtScreenPoint(*bar, engine::Vec2(p.x, p.y + lift));
}

void VehicleHealthBar::Remove() {
  if (engine::SceneObject* bar = bar_.get()) engine::world().destroy(bar);
  // Clearing the references makes Exists false at once and lets Create build a new bar.
  bar_ = {};
  slider_ = {};
}
