/*
 * Feeds a key's state to the widget on the same object as pointer events at the widget's centre.
 * Enabling resolves the key name to a key code; updates then press on key down, and release and
 * click once the key is no longer held.
 */
#include "engine/ui/key_binding.h"

#include <SDL.h>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/rect_widget.h"

namespace engine {

REDOUBT_COMPONENT(KeyBinding) { t.field("key", &KeyBinding::key); }

void KeyBinding::onEnable() {
  keyCode_ = static_cast<int>(SDL_GetKeyFromName(key.c_str()));
  enabledFrame_ = world().time().frameCount;
  holding_ = false;
}

void KeyBinding::update() {
  Input* input = Input::current();
  RectWidget* widget = object().getComponent<RectWidget>();
  if (!input || !widget || keyCode_ == SDLK_UNKNOWN || world().time().frameCount <= enabledFrame_) return;
  PointerEvent e;
  e.fingerId = kScriptedFinger;
  e.position = e.pressPosition = widget->screenRect().center();
  if (input->wasKeyPressed(keyCode_) && !holding_ && widget->acceptsPointer() && !widget->isPressed()) {
    widget->press(e);
    holding_ = true;
  } else if (holding_ && !input->isKeyHeld(keyCode_)) {
    holding_ = false;
    // Asked before the release, which may change the answer; a widget that stopped accepting the
    // pointer is released without a click.
    bool stillThere = widget->acceptsPointer();
    widget->release(e);
    if (stillThere) widget->click(e);
  }
}

}  // namespace engine
