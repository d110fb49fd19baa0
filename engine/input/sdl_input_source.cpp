/*
 * Translates SDL touch, mouse, key and focus events into calls on one Input. The slot table
 * carries the state between events: a press claims a slot, its index is the finger id Input sees,
 * motion looks it up, and the lift frees it. The left mouse button uses the same table, so it
 * shares the id range with touches.
 */
#include "engine/input/sdl_input_source.h"

#include <SDL.h>

namespace engine {
namespace {

bool toMouseButton(Uint8 sdlButton, MouseButton& out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
    default: return false;
  }
}

// Mouse coordinates are whole pixels from the top-left; row 0 is the top row, row h-1 in ours.
Vec2 mousePixels(int x, int y, int height) {
  return Vec2(static_cast<float>(x), static_cast<float>(height - 1 - y));
}

// Touch positions are continuous, so y is flipped without the one-pixel step that mouse rows need:
// at height 600, y = 0.25 gives 450 and y = 0 gives 600, while mouse row 0 gives 599.
Vec2 fingerPixels(float x, float y, int width, int height) {
  return Vec2(x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height));
}

}  // namespace

int SdlInputSource::findFinger(bool mouse, int64_t touchId, int64_t fingerId) const {
  for (size_t i = 0; i < fingers_.size(); ++i) {
    const FingerSlot& f = fingers_[i];
    // The mouse matches on its flag alone, as it holds at most one slot. A touch must match both
    // ids, so equal finger ids on two devices stay apart.
    if (f.used && f.mouse == mouse && (mouse || (f.touchId == touchId && f.fingerId == fingerId))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int SdlInputSource::allocateFinger(bool mouse, int64_t touchId, int64_t fingerId) {
  // A repeated down keeps its slot; a second one would stay used after the lift, which frees only
  // the first match.
  if (const int existing = findFinger(mouse, touchId, fingerId); existing >= 0) return existing;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (!fingers_[i].used) {
      fingers_[i] = FingerSlot{true, mouse, touchId, fingerId};
      return static_cast<int>(i);
    }
  }
  // With every slot taken the down is dropped, and the finger's later motion and lift find no slot
  // either.
  return -1;
}

void SdlInputSource::releaseAll() {
  for (FingerSlot& f : fingers_) f = FingerSlot{};
}

bool SdlInputSource::handleSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = e.tfinger;
      if (t.touchId == SDL_MOUSE_TOUCHID) return true;
      const Vec2 p = fingerPixels(t.x, t.y, windowWidth, windowHeight);
      if (e.type == SDL_FINGERDOWN) {
        if (const int id = allocateFinger(false, t.touchId, t.fingerId); id >= 0) input_.fingerDown(id, p);
        return true;
      }
      const int id = findFinger(false, t.touchId, t.fingerId);
      // No slot means the down was never accepted or a focus loss has cleared it, so Input has no
      // finger to move or lift.
      if (id < 0) return true;
      if (e.type == SDL_FINGERMOTION) {
        input_.fingerMove(id, p);
      } else {
        input_.fingerUp(id, p);
        fingers_[static_cast<size_t>(id)] = FingerSlot{};
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = e.button;
      if (b.which == SDL_TOUCH_MOUSEID) return true;
      MouseButton button;
      if (!toMouseButton(b.button, button)) return true;
      const Vec2 p = mousePixels(b.x, b.y, windowHeight);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        // The button is reported even when no finger slot is free for it.
        input_.mouseButtonDown(button, p);
        if (button == MouseButton::Left) {
          if (const int id = allocateFinger(true, 0, 0); id >= 0) input_.fingerDown(id, p);
        }
      } else {
        input_.mouseButtonUp(button, p);
        if (button == MouseButton::Left) {
          if (const int id = findFinger(true, 0, 0); id >= 0) {
            input_.fingerUp(id, p);
            fingers_[static_cast<size_t>(id)] = FingerSlot{};
          }
        }
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = e.motion;
      if (m.which == SDL_TOUCH_MOUSEID) return true;
      const Vec2 p = mousePixels(m.x, m.y, windowHeight);
      // SDL's y grows downward, so the relative motion is negated: yrel = 5 becomes -5.
      input_.mouseMove(p, Vec2(static_cast<float>(m.xrel), static_cast<float>(-m.yrel)));
      // The mouse has a slot only while the left button is held, so plain hovering moves no
      // finger.
      if (const int id = findFinger(true, 0, 0); id >= 0) input_.fingerMove(id, p);
      return true;
    }
    case SDL_KEYDOWN:
      if (!e.key.repeat) input_.keyDown(e.key.keysym.sym);
      return true;
    case SDL_KEYUP:
      input_.keyUp(e.key.keysym.sym);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      input_.cancelAll();
      // The slots must go together with Input's fingers; one left behind would let later motion
      // move a cancelled finger and would keep its id occupied.
      releaseAll();
      return true;
    default:
      return false;
  }
}

}  // namespace engine
