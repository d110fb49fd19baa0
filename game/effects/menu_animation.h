#pragma once
// Slides a widget to a target position, or scales it to a target scale, each time it is enabled,
// and puts it back when disabled. Panels use it for their entrance; the level-complete panel's
// children use it once the reward count-up has finished.
//
// Progress is per frame (m_AnimSpeed a frame), not per second: at the default 0.07 the target
// is reached on the 15th frame, and from the 19th (progress past 1.3) nothing is written, so a
// widget that arrived can be moved by others.
//
// The widget's rectangle is its UiRect when the object carries an image or a text: POSITION
// then moves the anchored position (x, y). An object with neither moves its transform's world
// position, and is put back the same way on disabling.
#include "engine/core/field_traits_fwd.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class UiRect;
}

class MenuAnimation : public engine::Component {
 public:
  enum class EnumAnimType { POSITION, SCALE };

  // Target anchored position (POSITION, x and y used on a rectangle), world position (POSITION
  // without one) or local scale (SCALE).
  engine::Vec3 m_FinalPosition{0.0f};
  EnumAnimType m_AnimType = EnumAnimType::POSITION;
  float m_AnimSpeed = 0.07f;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  float Fraction() const { return fraction; }
  // What is restored on disabling: the position or scale found before the first frame.
  const engine::Vec3& StartPosition() const { return startPosition; }

 private:
  void Apply(const engine::Vec3& value);

  engine::Vec3 startPosition{0.0f};
  float fraction = 0.0f;
  engine::Ref<engine::UiRect> m_RectTransform;
  // Until the start is captured there is nothing to restore: a widget hidden before its first
  // frame keeps its authored place.
  bool captured_ = false;
};
