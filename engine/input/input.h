#pragma once
// This frame's input: the touch list with phases, the mouse and the keyboard.
//
// Positions are pixels with the origin at the bottom-left of the window and y up.
//
// The platform (or a test, or the scenario runner) reports events as they arrive, then calls
// beginFrame() once at the start of each frame; from then until the next beginFrame() the
// accessors describe that frame:
//
//   while (SDL_PollEvent(&e)) sdlSource.handleSdlEvent(e, w, h);   // or fingerDown(...), ...
//   input.beginFrame();
//   router.route(input);
//   world.step(dt);
//
// Each finger changes phase at most once per frame: a finger that goes down and up between two
// frames is listed as Began in one frame and Ended in the next (so a quick tap is never missed),
// and a finger lifted and put down again is listed as Ended, then Began. Keys and mouse buttons
// follow the same rule (pressed one frame, released the next). Changes that arrive faster than
// that wait in a short queue: at most three per finger or key, further ones collapse (see defer).
//
// Storage is fixed or reserved up front: a steady frame does not allocate.
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.0f};       // pixels, bottom-left origin
  Vec2 deltaPosition{0.0f};  // pixels moved since the last frame; zero for Began
};

// An SDL keycode (SDLK_a, SDLK_SPACE, SDLK_ESCAPE, SDLK_LEFT, ...). Printable keys below 128
// and the scancode-mapped keys (arrows, function keys, modifiers) are tracked; other codes are
// ignored.
using KeyCode = int32_t;

enum class MouseButton { Left, Right, Middle };

class Input {
 public:
  // Fingers down at once beyond this are ignored until one is lifted.
  static constexpr int kMaxTouches = 16;
  // "Mouse X" / "Mouse Y" per pixel of movement.
  static constexpr float kMouseAxisPerPixel = 0.1f;

  // The first Input made becomes current; the current one clears itself when destroyed.
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static Input* current();
  static void setCurrent(Input* input);

  // Makes the events reported since the last call this frame's input (see the header comment).
  void beginFrame();

  // --- touches ------------------------------------------------------------------------------
  // In the order the fingers went down. A touch that ended is listed once (Ended or Cancelled),
  // then disappears.
  int touchCount() const { return touchCount_; }
  // index in [0, touchCount()); the reference holds until the next beginFrame().
  const Touch& touch(int index) const { return slots_[static_cast<size_t>(index)].touch; }
  // The index of the touch with this finger id in this frame's list, or -1.
  int touchIndex(int fingerId) const;

  // --- mouse --------------------------------------------------------------------------------
  Vec2 mousePosition() const { return mousePosition_; }
  // Pixels the mouse moved this frame (y up).
  Vec2 mouseDelta() const { return mouseDelta_; }
  // "Mouse X" and "Mouse Y": the mouse movement this frame times kMouseAxisPerPixel; on a frame
  // without mouse movement, the movement of the first listed touch (so drags turn the same on a
  // phone). Any other name reads 0.
  float axis(std::string_view name) const;
  bool isMouseButtonHeld(MouseButton b) const { return held_[buttonIndex(b)]; }
  bool wasMouseButtonPressed(MouseButton b) const { return pressed_[buttonIndex(b)]; }
  bool wasMouseButtonReleased(MouseButton b) const { return released_[buttonIndex(b)]; }

  // --- keyboard -----------------------------------------------------------------------------
  bool isKeyHeld(KeyCode key) const;
  bool wasKeyPressed(KeyCode key) const;   // went down this frame
  bool wasKeyReleased(KeyCode key) const;  // went up this frame

  // --- sources: events between frames, applied by the next beginFrame() ---------------------
  // A new finger (an id already down is taken as a move).
  void fingerDown(int fingerId, Vec2 position);
  void fingerMove(int fingerId, Vec2 position);
  void fingerUp(int fingerId, Vec2 position);
  // The platform took the finger away (no release at a position): listed as Cancelled.
  void fingerCancel(int fingerId);
  // Key repeats (a down for a key already held) are ignored.
  void keyDown(KeyCode key);
  void keyUp(KeyCode key);
  void mouseButtonDown(MouseButton b, Vec2 position);
  void mouseButtonUp(MouseButton b, Vec2 position);
  void mouseMove(Vec2 position, Vec2 delta);
  // Focus lost: every finger down is cancelled and every key and button held is released.
  void cancelAll();

 private:
  enum class EventKind : uint8_t { FingerDown, FingerMove, FingerUp, FingerCancel, ButtonDown, ButtonUp, MouseMove };
  struct Event {
    EventKind kind;
    bool hasPosition;
    int id;  // finger id, or button index
    Vec2 position;
    Vec2 delta;
  };
  struct Slot {
    Touch touch;
    Vec2 framePosition;  // where the finger was when the frame began
  };

  // Keys map to [0, kKeySlots); mouse buttons follow.
  static constexpr int kKeySlots = 128 + 512;
  static constexpr int kButtonSlots = kKeySlots + 3;
  static int keyIndex(KeyCode key);
  static int buttonIndex(MouseButton b) { return kKeySlots + static_cast<int>(b); }

  void push(const Event& e);
  void applyAll(const std::vector<Event>& events);
  // False when the event would change a phase already changed this frame: it waits a frame.
  bool apply(const Event& e);
  bool applyFinger(const Event& e);
  bool applyButton(const Event& e);
  bool isWaiting(const Event& e) const;
  // Adds an event behind others of its finger or button that wait for the next frame.
  void defer(const Event& e);
  static bool isFingerEvent(EventKind k) { return k <= EventKind::FingerCancel; }
  static bool sameSource(const Event& a, const Event& b);
  Slot* findSlot(int fingerId);

  std::array<Slot, kMaxTouches> slots_{};
  int touchCount_ = 0;

  std::bitset<kButtonSlots> held_;
  std::bitset<kButtonSlots> pressed_;
  std::bitset<kButtonSlots> released_;
  std::bitset<kButtonSlots> changed_;  // pressed or released in the frame being built

  Vec2 mousePosition_{0.0f};
  Vec2 mouseDelta_{0.0f};

  std::vector<Event> pending_;  // reported since the last beginFrame
  std::vector<Event> waiting_;  // held back to the next frame
  std::vector<Event> scratch_;  // the next frame's waiting list while it is built
};

}  // namespace engine
