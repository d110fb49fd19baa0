#pragma once
// The default look of widgets that are given no colours of their own: a dark translucent
// panel style with a blue accent, chosen for contrast over a bright 3D view.
#include "engine/math/types.h"

namespace engine::ui_style {

inline constexpr Color kPanel{0.06f, 0.08f, 0.11f, 0.86f};
inline constexpr Color kButton{0.17f, 0.45f, 0.86f, 1.0f};
inline constexpr Color kAccent{0.26f, 0.60f, 1.0f, 1.0f};
inline constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.16f};
inline constexpr Color kHandle{0.96f, 0.97f, 0.99f, 1.0f};
inline constexpr Color kBox{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr Color kOutline{1.0f, 1.0f, 1.0f, 0.55f};
inline constexpr Color kLabel{0.96f, 0.97f, 0.98f, 1.0f};
// Reference units.
inline constexpr float kButtonRadius = 14.0f;

}  // namespace engine::ui_style
