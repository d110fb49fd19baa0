#pragma once
// Lookups shared by the UI layout and drawing passes (internal to engine/ui). They run for every
// UI object every frame, so what each component type is (a UiRect, an Image, a Button or a type
// derived from one, ...) is worked out once per type and kept by type id.
#include <cstdint>

#include "engine/core/scene_object.h"
#include "engine/math/rect.h"
#include "engine/math/screen_turn.h"
#include "engine/ui/canvas.h"

namespace engine {

class UiRect;
class Image;
class Text;
class RawImage;
class Button;
class Slider;
class Toggle;
class ScrollView;

namespace detail {

enum UiKind : uint16_t {
  kUiRectKind = 1 << 0,
  kImageKind = 1 << 1,
  kTextKind = 1 << 2,
  kRawImageKind = 1 << 3,
  kButtonKind = 1 << 4,
  kSliderKind = 1 << 5,
  kToggleKind = 1 << 6,
  kScrollViewKind = 1 << 7,
};

// The UI kinds of the component's type (a bit set of UiKind).
uint16_t uiKinds(const Component& c);

template <class T> constexpr uint16_t uiKindOf();
template <> constexpr uint16_t uiKindOf<UiRect>() { return kUiRectKind; }
template <> constexpr uint16_t uiKindOf<Image>() { return kImageKind; }
template <> constexpr uint16_t uiKindOf<Text>() { return kTextKind; }
template <> constexpr uint16_t uiKindOf<RawImage>() { return kRawImageKind; }
template <> constexpr uint16_t uiKindOf<Button>() { return kButtonKind; }
template <> constexpr uint16_t uiKindOf<Slider>() { return kSliderKind; }
template <> constexpr uint16_t uiKindOf<Toggle>() { return kToggleKind; }
template <> constexpr uint16_t uiKindOf<ScrollView>() { return kScrollViewKind; }

// The first live component on the object that is a T (or derived from one), or null.
template <class T>
T* uiComponent(const SceneObject& o) {
  for (Component* c : o.components()) {
    if (c->alive() && (uiKinds(*c) & uiKindOf<T>())) return static_cast<T*>(c);
  }
  return nullptr;
}

// A canvas with no canvas above it.
inline bool isRootCanvas(const Canvas& c) {
  const SceneObject* parent = c.object().parent();
  return !parent || !parent->getComponentInParent<Canvas>();
}

// --- the cover test (see uiCoversScreen), walked on its own or within the frame's layout ---

// Where an object is drawn as the cover test sees it: its laid-out rect (its parent's without
// one), and the fade of a disabled button above it.
struct CoverPlace {
  Rect screen;  // pixels
  ScreenTurn turn;
  float fade = 1.0f;
};

// The place a root canvas gives its children: the whole screen.
CoverPlace coverRoot(const Canvas& c);

// One active object of the cover walk, in `place` (its own): true when it covers the screen.
// Otherwise `place.fade` becomes what its children get, and `childrenMay` false when none of
// them can cover (an enabled scroll view clips them).
bool coverAt(const SceneObject& o, CoverPlace& place, int width, int height, bool& childrenMay);

// The cover found by the layout of this frame (layoutUiForFrame), when that layout is the
// world's current one at this size; false when there is none and the tree must be walked.
bool frameLayoutCover(const World& world, int width, int height, bool& covers);

}  // namespace detail
}  // namespace engine
