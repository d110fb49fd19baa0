#pragma once
// The UI drawing pass without GL: walks every root canvas in drawing order and adds each active
// object's looks to a batch, in tree order (an object over its parent, later siblings over
// earlier ones). The layout must be current (layoutUi with the batch's size).
//
// Per object, bottom to top: its Image (tinted by a Button on it) or a Button's default look,
// a RawImage, a Slider or Toggle look, then its Text. A ScrollView clips what lies under it.
namespace engine {

class World;
class UiBatch;

// The batch must have been begun with the screen size the layout used.
void buildUiBatch(World& world, UiBatch& batch);

}  // namespace engine
