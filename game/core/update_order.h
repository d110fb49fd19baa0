#pragma once
// Where the game's per-frame work runs among the rest (engine::UpdateOrder; the default, 0, is
// everything not named here). Within a frame: the view follows the fingers and sways the gun,
// then the guns act on their state (firing sets the crosshair's spread), then the crosshair is
// sized from what they set.
#include "engine/core/type_registry.h"

namespace update_order {
inline constexpr int kPlayerView = engine::UpdateOrder::kDefault - 20;
inline constexpr int kCrosshair = engine::UpdateOrder::kDefault + 20;
}  // namespace update_order
