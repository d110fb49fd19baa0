/*
 * Holds one shared reference, which the setter replaces and the getter reads.
 */
#include "engine/ui/ui_selection.h"

#include "engine/core/handle.h"
#include "engine/input/rect_widget.h"

namespace engine {
namespace {

// Built on first call, so static initialisation order does not matter.
Ref<RectWidget>& selection() {
  static Ref<RectWidget> current;
  return current;
}

}  // namespace

void setSelectedControl(RectWidget* widget) { selection() = widget; }

RectWidget* selectedControl() { return selection().get(); }

}  // namespace engine
