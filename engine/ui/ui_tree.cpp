/*
 * Finds a component type's UI kinds with dynamic_cast once, then answers later calls from a table
 * indexed by type id.
 */
#include "engine/ui/ui_tree.h"

#include <vector>

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace engine::detail {
namespace {
// Marks an entry as worked out, so a type with no UI kind is not tested again on every call.
constexpr uint16_t kKnown = 1 << 15;
}

uint16_t uiKinds(const Component& c) {
  // Grows only when a type is met for the first time.
  static std::vector<uint16_t> byType;
  const auto id = static_cast<size_t>(c.type().id);
  // Resizing may move the entries, so the reference below is taken only afterwards.
  if (id >= byType.size()) byType.resize(static_cast<size_t>(TypeRegistry::instance().count()) + 1, 0);
  uint16_t& kinds = byType[id];
  if (!(kinds & kKnown)) {
    kinds = kKnown;
    // The casts match derived types too, so one type can collect several bits.
    if (dynamic_cast<const UiRect*>(&c)) kinds |= kUiRectKind;
    if (dynamic_cast<const Image*>(&c)) kinds |= kImageKind;
    if (dynamic_cast<const Text*>(&c)) kinds |= kTextKind;
    if (dynamic_cast<const RawImage*>(&c)) kinds |= kRawImageKind;
    if (dynamic_cast<const Button*>(&c)) kinds |= kButtonKind;
    if (dynamic_cast<const Slider*>(&c)) kinds |= kSliderKind;
    if (dynamic_cast<const Toggle*>(&c)) kinds |= kToggleKind;
    if (dynamic_cast<const ScrollView*>(&c)) kinds |= kScrollViewKind;
  }
  // The marker stays in the table: callers get 0 for a non-UI type.
  return kinds & static_cast<uint16_t>(~kKnown);
}

}  // namespace engine::detail
