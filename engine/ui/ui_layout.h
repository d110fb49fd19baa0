#pragma once
// The UI layout pass: places every UiRect under each root canvas in screen pixels and hands the
// rectangles to the pointer targets on the same objects (RectWidget::screenRect), so pointer
// routing and scripted clicks hit what is drawn.
//
// Call it once per frame after the world has stepped (drawUi calls it too, so a windowed run
// needs only drawUi; a headless run calls this alone). The app's frame calls layoutUiForFrame
// instead, and then drawUi and the cover test reuse that pass. A rect is placed again only when
// something it depends on changed since the last pass: its fields, its transform (a script
// moved or scaled it, or it was reparented), its parent's rect, the canvas fields, the screen
// size or the safe area. Inactive objects are laid out as well, so a panel that is switched on
// is already in place. Nothing is allocated once the canvases are known.
namespace engine {

class World;

// width, height: the screen (or the frame of a headless run) in pixels.
void layoutUi(World& world, int width, int height);

// The frame's one pass, right after the world's step: until the world steps again (or another
// pass runs), drawUi and uiCoversScreen at this size take its result instead of walking the tree
// again; it finds the cover on its way. Nothing between it and the draw may change the UI (the
// 3D pass does not).
void layoutUiForFrame(World& world, int width, int height);

// Whether layoutUiForFrame laid this world out at this size (and the current safe area) since
// its last step, and no other pass ran since.
bool uiLaidOutForFrame(const World& world, int width, int height);

}  // namespace engine
