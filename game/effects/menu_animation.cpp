/*
 * Blends a widget from its captured start value to m_FinalPosition by a progress counter. start()
 * records the value to animate, onEnable() rewinds the counter, update() writes the blend and
 * onDisable() writes the recorded value back. Both writers go through Apply, which chooses between
 * scale, anchored position and world position exactly as start() does, so a value is written back
 * in the space it was read from.
 */
#include "game/effects/menu_animation.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

template <>
std::span<const char* const> engine::enumNames<MenuAnimation::EnumAnimType>() {
  static constexpr const char* kNames[] = {"POSITION", "SCALE"};
  return kNames;
}

REDOUBT_COMPONENT(MenuAnimation) {
  t.field("m_FinalPosition", &MenuAnimation::m_FinalPosition);
  t.field("m_AnimType", &MenuAnimation::m_AnimType);
  t.field("m_AnimSpeed", &MenuAnimation::m_AnimSpeed);
}

void MenuAnimation::start() {
  engine::SceneObject& o = object();
  bool drawn = o.getComponent<engine::Image>() || o.getComponent<engine::Text>();
  engine::UiRect* rect = drawn ? o.getComponent<engine::UiRect>() : nullptr;
  // Stays empty without an image or text, which later sends Apply to the world position.
  m_RectTransform = engine::Ref<engine::UiRect>(rect);
  if (m_AnimType == EnumAnimType::SCALE) {
    startPosition = o.localScale();
  } else if (rect) {
    startPosition = engine::Vec3(rect->anchoredPosition, 0.0f);
  } else {
    startPosition = o.position();
  }
  captured_ = true;
}

void MenuAnimation::onEnable() { fraction = 0.0f; }

void MenuAnimation::onDisable() {
  if (captured_) Apply(startPosition);
}

void MenuAnimation::update() {
  fraction += m_AnimSpeed;
  if (fraction > 1.3f) return;
  // Progress between 1.0 and 1.3 is held at 1, so those frames keep writing the target itself.
  float f = std::clamp(fraction, 0.0f, 1.0f);
  Apply(startPosition + (m_FinalPosition - startPosition) * f);
}

// A rectangle's scale is its object's local scale (the layout reads it), so SCALE is the same
// write with or without one.
void MenuAnimation::Apply(const engine::Vec3& value) {
  engine::SceneObject& o = object();
  if (m_AnimType == EnumAnimType::SCALE) {
    o.setLocalScale(value);
  } else if (engine::UiRect* rect = m_RectTransform.get()) {
    rect->anchoredPosition = engine::Vec2(value.x, value.y);
  } else {
    o.setPosition(value);
  }
}
