/*
 * Checks how raw input events become the per-frame state a game reads: touches with phases, keys,
 * mouse buttons and mouse axes. Events reach an Input directly, through SdlInputSource from
 * hand-built SDL events, or from the scripted helpers. In each case they only queue up changes
 * until beginFrame() is called, and the expectations are read after it. Touch lists are compared
 * as text in order, so a touch in the wrong place in the list fails just as a wrong phase or
 * position does.
 */
#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input_source.h"

namespace engine {
namespace {

// Turning a touch into text lets a failed comparison print the finger, phase, position and
// movement, and lets whole lists be compared with one EXPECT_EQ.
std::string describe(const Touch& t) {
  return "finger " + std::to_string(t.fingerId) + " " + touchPhaseName(t.phase) + " at (" +
         std::to_string(t.position.x) + ", " + std::to_string(t.position.y) + ") moved (" +
         std::to_string(t.deltaPosition.x) + ", " + std::to_string(t.deltaPosition.y) + ")";
}

std::vector<std::string> listed(const Input& input) {
  std::vector<std::string> out;
  for (int i = 0; i < input.touchCount(); ++i) out.push_back(describe(input.touch(i)));
  return out;
}

std::vector<std::string> expectTouches(std::initializer_list<Touch> touches) {
  std::vector<std::string> out;
  for (const Touch& t : touches) out.push_back(describe(t));
  return out;
}

// --- touch phases across frames --------------------------------------------------------------

struct FingerEvent {
  // A Cancel event carries no position: the test loop passes only the finger, and the touch is
  // expected to stay where it last was.
  enum Kind { Down, Move, Up, Cancel } kind;
  int finger;
  Vec2 at{0.0f};
};

struct TouchFrame {
  std::vector<FingerEvent> events;  // reported before the frame begins
  // The touches listed after beginFrame(), in the order Input gives them. Each is written as
  // finger, phase, position and movement since the previous frame; an empty list means the finger
  // has gone.
  std::vector<Touch> expected;
};

struct TouchCase {
  const char* name;
  // The frames of a case run in order on one Input, so each frame's expectation depends on the
  // events of those before it.
  std::vector<TouchFrame> frames;
};

constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary,
                     E = TouchPhase::Ended, C = TouchPhase::Cancelled;
using FE = FingerEvent;

// A finger shows at most one phase a frame, so events that come faster are spread over later
// frames. In the tap case, down at a (10, 20) and up at b (15, 18) arrive together: the first
// frame shows Began at a, and the next, with no new events, shows Ended at b with movement (15 -
// 10, 18 - 20) = (5, -2).
TEST(InputTouches, PhasesAcrossFrames) {
  const Vec2 a(10, 20), b(15, 18), c(20, 18);
  const std::vector<TouchCase> cases = {
      {"down, hold, move, hold, up, gone",
       {{{{FE::Down, 0, a}}, {{0, B, a, {0, 0}}}},
        {{}, {{0, S, a, {0, 0}}}},
        {{{FE::Move, 0, b}}, {{0, M, b, {5, -2}}}},
        {{{FE::Move, 0, b}}, {{0, S, b, {0, 0}}}},
        {{{FE::Up, 0, c}}, {{0, E, c, {5, 0}}}},
        {{}, {}}}},
      {"two fingers down in one frame are both listed, in order",
       {{{{FE::Down, 3, a}, {FE::Down, 7, b}}, {{3, B, a, {0, 0}}, {7, B, b, {0, 0}}}},
        {{{FE::Up, 3, a}}, {{3, E, a, {0, 0}}, {7, S, b, {0, 0}}}},
        {{}, {{7, S, b, {0, 0}}}}}},
      {"a tap between two frames is Began, then Ended",
       {{{{FE::Down, 0, a}, {FE::Up, 0, b}}, {{0, B, a, {0, 0}}}},
        {{}, {{0, E, b, {5, -2}}}},
        {{}, {}}}},
      {"two taps between two frames are both seen",
       {{{{FE::Down, 0, a}, {FE::Up, 0, a}, {FE::Down, 0, c}, {FE::Up, 0, c}}, {{0, B, a, {0, 0}}}},
        {{}, {{0, E, a, {0, 0}}}},
        {{}, {{0, B, c, {0, 0}}}},
        {{}, {{0, E, c, {0, 0}}}},
        {{}, {}}}},
      {"many taps between two frames: two are seen, the rest do not pile up",
       {{{{FE::Down, 0, a}, {FE::Up, 0, a}, {FE::Down, 0, b}, {FE::Up, 0, b}, {FE::Down, 0, c}, {FE::Up, 0, c},
          {FE::Down, 0, a}, {FE::Move, 0, b}, {FE::Up, 0, b}},
         {{0, B, a, {0, 0}}}},
        {{}, {{0, E, a, {0, 0}}}},
        {{}, {{0, B, b, {0, 0}}}},
        {{}, {{0, E, b, {0, 0}}}},
        {{}, {}}}},
      {"lifted and put down again in one frame: Ended, then Began",
       {{{{FE::Down, 0, a}}, {{0, B, a, {0, 0}}}},
        {{{FE::Up, 0, b}, {FE::Down, 0, c}}, {{0, E, b, {5, -2}}}},
        {{}, {{0, B, c, {0, 0}}}},
        {{}, {{0, S, c, {0, 0}}}}}},
      {"moves within a frame add up; a move in the Began frame stays Began",
       {{{{FE::Down, 0, a}, {FE::Move, 0, b}}, {{0, B, b, {0, 0}}}},
        {{{FE::Move, 0, a}, {FE::Move, 0, c}}, {{0, M, c, {5, 0}}}}}},
      {"cancel, also right after going down",
       {{{{FE::Down, 0, a}, {FE::Down, 1, b}, {FE::Cancel, 1}}, {{0, B, a, {0, 0}}, {1, B, b, {0, 0}}}},
        {{{FE::Cancel, 0}}, {{0, C, a, {0, 0}}, {1, C, b, {0, 0}}}},
        {{}, {}}}},
      {"an earlier finger leaving does not renumber the others",
       {{{{FE::Down, 0, a}, {FE::Down, 1, b}}, {{0, B, a, {0, 0}}, {1, B, b, {0, 0}}}},
        {{{FE::Up, 0, a}, {FE::Move, 1, c}}, {{0, E, a, {0, 0}}, {1, M, c, {5, 0}}}},
        {{{FE::Down, 0, b}}, {{1, S, c, {0, 0}}, {0, B, b, {0, 0}}}}}},
      {"moves and lifts of a finger that is not down are ignored",
       {{{{FE::Move, 4, a}, {FE::Up, 4, a}, {FE::Cancel, 5}}, {}}}},
  };
  for (const TouchCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    Input input;
    for (size_t f = 0; f < tc.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f + 1));
      for (const FingerEvent& e : tc.frames[f].events) {
        switch (e.kind) {
          case FE::Down: input.fingerDown(e.finger, e.at); break;
          case FE::Move: input.fingerMove(e.finger, e.at); break;
          case FE::Up: input.fingerUp(e.finger, e.at); break;
          case FE::Cancel: input.fingerCancel(e.finger); break;
        }
      }
      // The frame's events must all be in before this call, which works out the phases and
      // movements that the checks below read.
      input.beginFrame();
      std::vector<std::string> expected;
      for (const Touch& t : tc.frames[f].expected) expected.push_back(describe(t));
      EXPECT_EQ(listed(input), expected);
      // Looking up a finger by its id must give its place in the list, also when ids and places
      // differ, as with fingers 3 and 7 at places 0 and 1.
      for (int i = 0; i < input.touchCount(); ++i) EXPECT_EQ(input.touchIndex(input.touch(i).fingerId), i);
    }
  }
}

// --- keys and buttons ------------------------------------------------------------------------

TEST(InputKeys, HeldPressedReleasedAcrossFrames) {
  struct Frame {
    // The order matters: {true, false} is a press and release within one frame, {false, true} a
    // release and a new press.
    std::vector<bool> events;  // true = down, false = up
    bool held, pressed, released;
  };
  struct Case {
    const char* name;
    KeyCode key;
    std::vector<Frame> frames;
  };
  // As with touches, a key changes state at most once a frame and a change left over waits for the
  // next. In the hammered case the fourth frame reports a release although a press and release
  // have just come in; the two empty frames after it then show that press and that release, and
  // the last shows nothing, so a long burst leaves no growing backlog.
  const std::vector<Case> cases = {
      {"press, hold, release", SDLK_SPACE,
       {{{true}, true, true, false}, {{}, true, false, false}, {{false}, false, false, true}, {{}, false, false, false}}},
      {"key repeats are no new press", SDLK_a, {{{true}, true, true, false}, {{true, true}, true, false, false}}},
      {"down and up in one frame: pressed, then released", SDLK_LEFT,
       {{{true, false}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
      {"hammered faster than frames: settles once the key is left alone", SDLK_q,
       {{{true, false, true, false}, true, true, false},
        {{true, false, true, false}, false, false, true},
        {{true, false, true, false}, true, true, false},
        {{true, false}, false, false, true},
        {{}, true, true, false},
        {{}, false, false, true},
        {{}, false, false, false}}},
      {"up and down in one frame: released, then pressed", SDLK_F1,
       {{{true}, true, true, false}, {{false, true}, false, false, true}, {{}, true, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f + 1));
      for (bool down : c.frames[f].events) down ? input.keyDown(c.key) : input.keyUp(c.key);
      input.beginFrame();
      EXPECT_EQ(input.isKeyHeld(c.key), c.frames[f].held);
      EXPECT_EQ(input.wasKeyPressed(c.key), c.frames[f].pressed);
      EXPECT_EQ(input.wasKeyReleased(c.key), c.frames[f].released);
      EXPECT_FALSE(input.isKeyHeld(SDLK_b));  // keys do not alias one another
    }
  }
}

// --- the SDL adapter -------------------------------------------------------------------------

constexpr int kW = 800, kH = 600;

// SDL gives finger positions as fractions of the window, from 0 to 1 with the origin at the top
// left. The default device only has to differ from SDL_MOUSE_TOUCHID, which marks touches made
// from the mouse.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 42) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Mouse positions are whole window pixels counted from the top left, unlike the fractions of
// finger events. A which of SDL_TOUCH_MOUSEID marks an event that SDL made from a touch.
SDL_Event mouseButtonEvent(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// dx and dy are SDL's relative movement, with y growing downwards, so an upward move has a
// negative dy.
SDL_Event mouseMotionEvent(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

TEST(SdlInputSource, FingerCoordinatesBecomeBottomLeftPixels) {
  struct Case {
    float x, y;
    Vec2 pixels;
  };
  // x is scaled by the width, and y is flipped and then scaled by the height. For (0.25, 0.1) that
  // is 0.25 * 800 = 200 and (1 - 0.1) * 600 = 540.
  const Case cases[] = {
      {0.0f, 0.0f, {0, 600}}, {1.0f, 1.0f, {800, 0}}, {0.25f, 0.1f, {200, 540}}, {0.5f, 0.75f, {400, 150}}};
  for (const Case& c : cases) {
    Input input;
    SdlInputSource source(input);
    source.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 1234567, c.x, c.y), kW, kH);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(describe(input.touch(0)), describe({0, B, c.pixels, {0, 0}})) << c.x << ", " << c.y;
  }
}

// SDL's finger ids can be any number, so the source maps each finger that is down to a small id:
// 9001 becomes 0 and 77 becomes 1. An id must stay with its finger until the finger lifts, and
// only then may it go to another.
TEST(SdlInputSource, FingersGetSmallIdsReusedAfterLifting) {
  Input input;
  SdlInputSource source(input);
  source.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 9001, 0.0f, 1.0f), kW, kH);
  source.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 77, 1.0f, 1.0f), kW, kH);
  input.beginFrame();
  EXPECT_EQ(listed(input), expectTouches({{0, B, {0, 0}, {0, 0}}, {1, B, {800, 0}, {0, 0}}}));

  source.handleSdlEvent(fingerEvent(SDL_FINGERMOTION, 77, 0.5f, 1.0f), kW, kH);
  source.handleSdlEvent(fingerEvent(SDL_FINGERUP, 9001, 0.0f, 1.0f), kW, kH);
  input.beginFrame();
  // Finger 77 went from x 800 to 400, hence the movement of -400. The lifted finger is still
  // listed in this frame, as Ended.
  EXPECT_EQ(listed(input), expectTouches({{0, E, {0, 0}, {0, 0}}, {1, M, {400, 0}, {-400, 0}}}));

  source.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 5, 0.0f, 0.0f), kW, kH);  // takes the free id 0
  input.beginFrame();
  // The list keeps the order in which fingers went down, not the order of their ids, so the new
  // finger 0 comes after finger 1.
  EXPECT_EQ(listed(input), expectTouches({{1, S, {400, 0}, {0, 0}}, {0, B, {0, 600}, {0, 0}}}));
}

TEST(SdlInputSource, LeftMouseButtonIsFingerZeroAndSyntheticEventsAreIgnored) {
  Input input;
  SdlInputSource source(input);
  // A touch with SDL's mouse emulation switched on arrives three times: the finger, and a mouse
  // press and motion marked as made from touch. Only the finger counts.
  source.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 11, 0.5f, 0.5f), kW, kH);
  source.handleSdlEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_TOUCH_MOUSEID), kW, kH);
  source.handleSdlEvent(mouseMotionEvent(410, 300, 10, 0, SDL_TOUCH_MOUSEID), kW, kH);
  input.beginFrame();
  EXPECT_EQ(listed(input), expectTouches({{0, B, {400, 300}, {0, 0}}}));
  EXPECT_FALSE(input.isMouseButtonHeld(MouseButton::Left));
  EXPECT_EQ(input.mouseDelta(), Vec2(0.0f));
  source.handleSdlEvent(fingerEvent(SDL_FINGERUP, 11, 0.5f, 0.5f), kW, kH);
  source.handleSdlEvent(mouseButtonEvent(SDL_MOUSEBUTTONUP, 400, 300, SDL_TOUCH_MOUSEID), kW, kH);
  // The first of these frames reports the finger as Ended and the second drops it, which leaves
  // the list empty for the mouse steps below.
  input.beginFrame();
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 0);

  // The real mouse: moving without a button is no touch; the left button drags finger 0.
  // Mouse rows count from the top: row 0 is our row 599.
  source.handleSdlEvent(mouseMotionEvent(100, 0, 4, -3), kW, kH);
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mousePosition(), Vec2(100, 599));
  // The vertical movement changes sign along with the flipped rows: SDL's -3 is 3 upwards.
  EXPECT_EQ(input.mouseDelta(), Vec2(4, 3));

  source.handleSdlEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 99), kW, kH);
  input.beginFrame();
  EXPECT_EQ(listed(input), expectTouches({{0, B, {100, 500}, {0, 0}}}));
  EXPECT_TRUE(input.wasMouseButtonPressed(MouseButton::Left));

  source.handleSdlEvent(mouseMotionEvent(130, 89, 30, -10), kW, kH);
  input.beginFrame();
  // Row 89 is 600 - 1 - 89 = 510 from the bottom, 10 above the press at row 99, so the drag's
  // movement agrees with the mouse delta checked next.
  EXPECT_EQ(listed(input), expectTouches({{0, M, {130, 510}, {30, 10}}}));
  EXPECT_EQ(input.mouseDelta(), Vec2(30, 10));

  // A synthetic touch made from the mouse would be a second finger.
  source.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 0, 0.2f, 0.2f, SDL_MOUSE_TOUCHID), kW, kH);
  source.handleSdlEvent(mouseButtonEvent(SDL_MOUSEBUTTONUP, 130, 89), kW, kH);
  input.beginFrame();
  // Only the mouse's finger is listed, so the synthetic touch sent before the button-up added
  // nothing.
  EXPECT_EQ(listed(input), expectTouches({{0, E, {130, 510}, {0, 0}}}));
  EXPECT_TRUE(input.wasMouseButtonReleased(MouseButton::Left));

  // The right button is a button, not a finger.
  source.handleSdlEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT), kW, kH);
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.isMouseButtonHeld(MouseButton::Right));
}

// SDL's finger id 0 must not be confused with the finger 0 held by the mouse: the touch gets id 1.
// Mouse row 599 is the bottom row and gives y 0, while a touch at fraction 0 gives y 600, the full
// height.
TEST(SdlInputSource, MouseFingerAndTouchesShareIds) {
  Input input;
  SdlInputSource source(input);
  source.handleSdlEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 0, 599), kW, kH);
  source.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 0, 1.0f, 0.0f), kW, kH);
  input.beginFrame();
  EXPECT_EQ(listed(input), expectTouches({{0, B, {0, 0}, {0, 0}}, {1, B, {800, 600}, {0, 0}}}));
}

// When the window loses focus, the key-up and button-up may go elsewhere, so the source has to end
// everything held by itself. The finger ends as Cancelled rather than Ended, which lets a game
// tell an interrupted touch from a lifted one.
TEST(SdlInputSource, FocusLossCancelsFingersAndReleasesKeys) {
  Input input;
  SdlInputSource source(input);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_w;
  source.handleSdlEvent(key, kW, kH);
  source.handleSdlEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 10, 10), kW, kH);
  input.beginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  source.handleSdlEvent(focus, kW, kH);
  input.beginFrame();
  EXPECT_EQ(listed(input), expectTouches({{0, C, {10, 589}, {0, 0}}}));
  EXPECT_TRUE(input.wasKeyReleased(SDLK_w));
  EXPECT_FALSE(input.isMouseButtonHeld(MouseButton::Left));
  // The button-up the window never saw must not lift a finger of the next press.
  source.handleSdlEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, 20, 10), kW, kH);
  input.beginFrame();
  // The next press is again finger 0 and starts with Began, so the cancelled press left neither
  // its id taken nor an old event waiting.
  EXPECT_EQ(listed(input), expectTouches({{0, B, {20, 589}, {0, 0}}}));
}

// --- mouse axes ------------------------------------------------------------------------------

TEST(InputAxes, MouseMovementElseTheFirstTouch) {
  Input input;
  // Input takes positions and movements already counted from the bottom left, so the -20 keeps its
  // sign in the axis value.
  input.mouseMove({50, 50}, {10, -20});
  input.beginFrame();
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 10 * Input::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -20 * Input::kMouseAxisPerPixel);
  input.beginFrame();
  EXPECT_EQ(input.axis("Mouse X"), 0.0f);  // movement is per frame

  input.fingerDown(2, {100, 100});
  input.beginFrame();
  input.fingerMove(2, {130, 90});
  input.beginFrame();
  // With no mouse movement in this frame, the axes follow the touch: 130 - 100 = 30 across and 90
  // - 100 = -10 up. The finger has id 2, so it is chosen by its place in the list and not by its
  // id.
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 30 * Input::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -10 * Input::kMouseAxisPerPixel);
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
}

// --- scripted input --------------------------------------------------------------------------

TEST(ScriptedInput, TouchCommandsByPhaseName) {
  Input input;
  // The steps run in order on one Input and follow a single finger. The words vary in case because
  // parsing ignores it. The stationary step passes (99, 99), which must be ignored: the finger
  // stays at (20, 15), and the ended step then moves it by (25 - 20, 15 - 15) = (5, 0).
  const struct {
    const char* word;
    Vec2 at;
    Touch expected;
  } steps[] = {
      {"began", {10, 10}, {1, B, {10, 10}, {0, 0}}},
      {"Moved", {20, 15}, {1, M, {20, 15}, {10, 5}}},
      {"stationary", {99, 99}, {1, S, {20, 15}, {0, 0}}},
      {"ENDED", {25, 15}, {1, E, {25, 15}, {5, 0}}},
  };
  for (const auto& s : steps) {
    TouchPhase phase;
    ASSERT_TRUE(parseTouchPhase(s.word, phase)) << s.word;
    scriptTouch(input, 1, phase, s.at);
    input.beginFrame();
    EXPECT_EQ(listed(input), expectTouches({s.expected})) << s.word;
  }
  TouchPhase phase;
  EXPECT_FALSE(parseTouchPhase("tapped", phase));
}

// A drag of n steps takes n + 2 frames: one to go down, n moves and one to lift. Here (30, 60)
// over 3 steps moves (10, 20) a frame and gives five frames, the last lifting at the end point
// without further movement.
TEST(ScriptedInput, DragMovesInEqualStepsAndLiftsAtTheEnd) {
  Input input;
  TouchDrag drag(4, {0, 0}, {30, 60}, 3);
  std::vector<std::vector<std::string>> frames;
  // Each step() that returns true has queued one frame's events, so beginFrame() must follow it
  // before the next step. It returns false once the lift has been sent.
  while (drag.step(input)) {
    input.beginFrame();
    frames.push_back(listed(input));
  }
  const std::vector<std::vector<std::string>> expected = {
      expectTouches({{4, B, {0, 0}, {0, 0}}}),      expectTouches({{4, M, {10, 20}, {10, 20}}}),
      expectTouches({{4, M, {20, 40}, {10, 20}}}),  expectTouches({{4, M, {30, 60}, {10, 20}}}),
      expectTouches({{4, E, {30, 60}, {0, 0}}}),
  };
  EXPECT_EQ(frames, expected);
  EXPECT_TRUE(drag.done());
  // The finger was still listed as Ended in the last recorded frame, so it takes one more frame
  // for the list to become empty.
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace engine
