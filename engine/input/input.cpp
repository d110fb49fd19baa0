#include "engine/input/input.h"

#include <utility>

namespace engine {
namespace {

Input* gCurrent = nullptr;

// SDL marks keycodes derived from scancodes with bit 30 (SDLK_SCANCODE_MASK); their low bits are
// the scancode, below 512.
constexpr KeyCode kScancodeMask = 1 << 30;
constexpr KeyCode kScancodeCount = 512;

// Enough for a burst of motion events between two frames; more grows the buffer once.
constexpr size_t kEventReserve = 256;

}  // namespace

Input::Input() {
  if (!gCurrent) gCurrent = this;
  pending_.reserve(kEventReserve);
  waiting_.reserve(kEventReserve);
  scratch_.reserve(kEventReserve);
}

Input::~Input() {
  if (gCurrent == this) gCurrent = nullptr;
}

Input* Input::current() { return gCurrent; }
void Input::setCurrent(Input* input) { gCurrent = input; }

int Input::keyIndex(KeyCode key) {
  if (key >= 0 && key < 128) return key;
  if (key & kScancodeMask) {
    const KeyCode scancode = key & ~kScancodeMask;
    if (scancode >= 0 && scancode < kScancodeCount) return 128 + scancode;
  }
  return -1;
}

bool Input::isKeyHeld(KeyCode key) const {
  const int i = keyIndex(key);
  return i >= 0 && held_[static_cast<size_t>(i)];
}

bool Input::wasKeyPressed(KeyCode key) const {
  const int i = keyIndex(key);
  return i >= 0 && pressed_[static_cast<size_t>(i)];
}

bool Input::wasKeyReleased(KeyCode key) const {
  const int i = keyIndex(key);
  return i >= 0 && released_[static_cast<size_t>(i)];
}

int Input::touchIndex(int fingerId) const {
  for (int i = 0; i < touchCount_; ++i) {
    if (slots_[static_cast<size_t>(i)].touch.fingerId == fingerId) return i;
  }
  return -1;
}

float Input::axis(std::string_view name) const {
  const bool x = name == "Mouse X";
  if (!x && name != "Mouse Y") return 0.0f;
  Vec2 d = mouseDelta_;
  if (d == Vec2(0.0f) && touchCount_ > 0) d = slots_[0].touch.deltaPosition;
  return (x ? d.x : d.y) * kMouseAxisPerPixel;
}

// --- sources ---------------------------------------------------------------------------------

void Input::push(const Event& e) { pending_.push_back(e); }

void Input::fingerDown(int fingerId, Vec2 position) {
  push({EventKind::FingerDown, true, fingerId, position, Vec2(0.0f)});
}
void Input::fingerMove(int fingerId, Vec2 position) {
  push({EventKind::FingerMove, true, fingerId, position, Vec2(0.0f)});
}
void Input::fingerUp(int fingerId, Vec2 position) {
  push({EventKind::FingerUp, true, fingerId, position, Vec2(0.0f)});
}
void Input::fingerCancel(int fingerId) {
  push({EventKind::FingerCancel, false, fingerId, Vec2(0.0f), Vec2(0.0f)});
}

void Input::keyDown(KeyCode key) {
  if (const int i = keyIndex(key); i >= 0) push({EventKind::ButtonDown, false, i, Vec2(0.0f), Vec2(0.0f)});
}
void Input::keyUp(KeyCode key) {
  if (const int i = keyIndex(key); i >= 0) push({EventKind::ButtonUp, false, i, Vec2(0.0f), Vec2(0.0f)});
}
void Input::mouseButtonDown(MouseButton b, Vec2 position) {
  push({EventKind::ButtonDown, true, buttonIndex(b), position, Vec2(0.0f)});
}
void Input::mouseButtonUp(MouseButton b, Vec2 position) {
  push({EventKind::ButtonUp, true, buttonIndex(b), position, Vec2(0.0f)});
}
void Input::mouseMove(Vec2 position, Vec2 delta) {
  push({EventKind::MouseMove, true, -1, position, delta});
}

void Input::cancelAll() {
  // What is down now, or will be once the queued events apply, is taken away. Indexes, not
  // iterators: pushing may grow the queue.
  const size_t queued = pending_.size();
  for (int i = 0; i < touchCount_; ++i) fingerCancel(slots_[static_cast<size_t>(i)].touch.fingerId);
  for (size_t i = 0; i < queued; ++i) {
    if (pending_[i].kind == EventKind::FingerDown) fingerCancel(pending_[i].id);
  }
  for (int i = 0; i < kButtonSlots; ++i) {
    if (held_[static_cast<size_t>(i)]) push({EventKind::ButtonUp, false, i, Vec2(0.0f), Vec2(0.0f)});
  }
  for (size_t i = 0; i < queued; ++i) {
    if (pending_[i].kind == EventKind::ButtonDown) {
      push({EventKind::ButtonUp, false, pending_[i].id, Vec2(0.0f), Vec2(0.0f)});
    }
  }
}

// --- the frame -------------------------------------------------------------------------------

void Input::beginFrame() {
  int kept = 0;
  for (int i = 0; i < touchCount_; ++i) {
    Slot s = slots_[static_cast<size_t>(i)];
    if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Cancelled) continue;
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = Vec2(0.0f);
    s.framePosition = s.touch.position;
    slots_[static_cast<size_t>(kept++)] = s;
  }
  touchCount_ = kept;

  pressed_.reset();
  released_.reset();
  changed_.reset();
  mouseDelta_ = Vec2(0.0f);

  scratch_.clear();
  applyAll(waiting_);
  applyAll(pending_);
  std::swap(waiting_, scratch_);
  pending_.clear();
}

void Input::applyAll(const std::vector<Event>& events) {
  for (const Event& e : events) {
    // Once one event of a finger or button waits, the later ones wait behind it, in order.
    if (isWaiting(e)) defer(e);
    else if (!apply(e)) scratch_.push_back(e);
  }
}

bool Input::sameSource(const Event& a, const Event& b) {
  return a.id == b.id && isFingerEvent(a.kind) == isFingerEvent(b.kind) && a.kind != EventKind::MouseMove &&
         b.kind != EventKind::MouseMove;
}

bool Input::isWaiting(const Event& e) const {
  for (const Event& w : scratch_) {
    if (sameSource(w, e)) return true;
  }
  return false;
}

void Input::defer(const Event& e) {
  // Events arriving faster than one change a frame would pile up without end (a key hammered,
  // a mouse clicked at a low frame rate); keep the backlog short instead. Moves of a waiting
  // finger keep only the latest position, and beyond kMaxWaitingChanges a new change cancels
  // the last waiting one: the final state stays right, some taps in between are lost.
  constexpr int kMaxWaitingChanges = 3;
  int changes = 0;
  int lastChange = -1;
  int lastEvent = -1;
  for (int i = 0; i < static_cast<int>(scratch_.size()); ++i) {
    const Event& w = scratch_[static_cast<size_t>(i)];
    if (!sameSource(w, e)) continue;
    lastEvent = i;
    if (w.kind != EventKind::FingerMove) {
      ++changes;
      lastChange = i;
    }
  }
  if (e.kind == EventKind::FingerMove) {
    if (lastEvent >= 0 && scratch_[static_cast<size_t>(lastEvent)].kind == EventKind::FingerMove) {
      scratch_[static_cast<size_t>(lastEvent)].position = e.position;
    } else {
      scratch_.push_back(e);
    }
    return;
  }
  if (lastChange < 0) {
    scratch_.push_back(e);
    return;
  }
  const bool goesDown = e.kind == EventKind::FingerDown || e.kind == EventKind::ButtonDown;
  const EventKind last = scratch_[static_cast<size_t>(lastChange)].kind;
  if (goesDown == (last == EventKind::FingerDown || last == EventKind::ButtonDown)) {
    // A second down in a row is a move of that finger (or a key repeat); a second lift, nothing.
    if (e.kind == EventKind::FingerDown) defer(Event{EventKind::FingerMove, true, e.id, e.position, e.delta});
    return;
  }
  if (changes < kMaxWaitingChanges) {
    scratch_.push_back(e);
    return;
  }
  scratch_.erase(scratch_.begin() + lastChange, scratch_.begin() + lastEvent + 1);
}

bool Input::apply(const Event& e) {
  switch (e.kind) {
    case EventKind::FingerDown:
    case EventKind::FingerMove:
    case EventKind::FingerUp:
    case EventKind::FingerCancel:
      return applyFinger(e);
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
      if (e.hasPosition) mousePosition_ = e.position;
      return applyButton(e);
    case EventKind::MouseMove:
      mousePosition_ = e.position;
      mouseDelta_ += e.delta;
      return true;
  }
  return true;
}

Input::Slot* Input::findSlot(int fingerId) {
  for (int i = 0; i < touchCount_; ++i) {
    if (slots_[static_cast<size_t>(i)].touch.fingerId == fingerId) return &slots_[static_cast<size_t>(i)];
  }
  return nullptr;
}

bool Input::applyFinger(const Event& e) {
  Slot* s = findSlot(e.id);
  if (!s) {
    if (e.kind != EventKind::FingerDown || touchCount_ == kMaxTouches) return true;  // nothing to move or lift
    Slot& n = slots_[static_cast<size_t>(touchCount_++)];
    n.touch = Touch{e.id, TouchPhase::Began, e.position, Vec2(0.0f)};
    n.framePosition = e.position;
    return true;
  }
  Touch& t = s->touch;
  const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  switch (e.kind) {
    case EventKind::FingerDown:
    case EventKind::FingerMove:
      if (ended) return e.kind == EventKind::FingerMove;  // a new press waits for the next frame
      t.position = e.position;
      if (t.phase != TouchPhase::Began) {
        t.deltaPosition = t.position - s->framePosition;
        t.phase = t.deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
      }
      return true;
    case EventKind::FingerUp:
    case EventKind::FingerCancel:
      if (ended) return true;
      if (t.phase == TouchPhase::Began) return false;  // listed as Began for a whole frame first
      if (e.hasPosition) t.position = e.position;
      t.deltaPosition = t.position - s->framePosition;
      t.phase = e.kind == EventKind::FingerUp ? TouchPhase::Ended : TouchPhase::Cancelled;
      return true;
    default:
      return true;
  }
}

bool Input::applyButton(const Event& e) {
  const size_t i = static_cast<size_t>(e.id);
  if (e.kind == EventKind::ButtonDown) {
    if (held_[i]) return true;         // a repeat
    if (changed_[i]) return false;     // released this frame: the new press is next frame's
    held_[i] = pressed_[i] = changed_[i] = true;
    return true;
  }
  if (!held_[i]) return true;
  if (changed_[i]) return false;       // pressed this frame: held for this frame first
  held_[i] = false;
  released_[i] = changed_[i] = true;
  return true;
}

}  // namespace engine
