#pragma once
// Procedural icons, drawn by sprite name into a rectangle in one colour (with darker shades of it
// for detail). Square icons keep their aspect, centred in the rectangle; "crosshair-bar" fills
// it; the gun silhouettes fit their outline to it (wide rectangles suit them, about 5:2).
//
//   circle dot ring crosshair crosshair-bar
//   arrow (pointing right) arrow-left arrow-up arrow-down chevron-left chevron-right
//   play pause close check plus minus star gear lock coin coins
//   rank-private rank-sergeant rank-captain (one, two and three chevrons; the captain's with a star)
//   gun-N (six silhouettes: pistol, submachine gun, rifle, shotgun, sniper rifle, launcher; N wraps)
#include <string_view>

#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

class UiBatch;

// False (and nothing drawn) for a name that is not an icon.
bool drawIcon(UiBatch& batch, std::string_view name, const Rect& px, Color color);

}  // namespace engine
