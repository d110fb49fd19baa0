#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle by anchors. Units are
// reference-canvas units (see Canvas); the layout pass (layoutUi) turns them into screen pixels.
//
//   anchorMin, anchorMax - normalised points of the parent's rectangle ((0,0) lower-left, (1,1)
//                          upper-right) that the rect's corners follow. Equal anchors give a
//                          rect of fixed size; apart, the rect stretches with the parent.
//   pivot                - the point of the rect (normalised in itself) that is placed, and that
//                          scaling is about;
//   anchoredPosition     - where the pivot sits, relative to the anchors' reference point (the
//                          anchors interpolated by the pivot);
//   sizeDelta            - the size minus the distance between the anchors (so the size itself
//                          for equal anchors; -2m for a stretched rect with margins m).
//
// The object's transform mirrors the layout: the pass writes its local position (x, y; z is
// left alone) as the pivot's offset from the parent's pivot, and reads its local scale (x, y)
// as a scale about the pivot. Moving the transform therefore moves the rect (anchoredPosition
// follows), and reparenting with keepWorldPose keeps the rect where it is on screen; without
// it the anchoredPosition is kept. The rotation about z (degrees, counter-clockwise) turns the
// rect and everything under it about its pivot, for drawing and for hit-testing; the rect
// itself stays as laid out (screenRect is the rect before the turn, screenTurn the turn).
//
// An object under a canvas without a UiRect takes its parent's rectangle and pivot.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/rect.h"
#include "engine/math/screen_turn.h"
#include "engine/math/types.h"

namespace engine {

class RectWidget;

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
  // For a direct child of a canvas: lay out in the whole screen rather than its safe area
  // (a background that should reach under a notch).
  bool ignoreSafeArea = false;

  // Results of the last layout pass that reached this rect.
  bool isLaidOut() const { return placed_.laidOut; }
  // Pixels, origin bottom-left, scale applied.
  Rect screenRect() const { return placed_.screen; }
  // What turns screenRect (and all drawn under it) into place on screen.
  const ScreenTurn& screenTurn() const { return placed_.turn; }
  // The rect in its own local units (those of the parent's space before this rect's scale).
  Rect localRect() const { return placed_.local; }
  // Screen pixels per local unit on each axis: the canvas scale times the scales above.
  Vec2 pixelScale() const { return placed_.mapScale; }
  Vec2 localToScreen(Vec2 local) const { return local * placed_.mapScale + placed_.mapOffset; }
  Vec2 screenToLocal(Vec2 pixels) const { return (pixels - placed_.mapOffset) / placed_.mapScale; }

  // Sets both anchors and the size delta to stretch over the parent with margins (units).
  void stretch(float left = 0.0f, float right = 0.0f, float bottom = 0.0f, float top = 0.0f);

  void onRemove() override;

 private:
  friend class UiLayoutPass;
  // What the layout last computed and wrote; a copy starts unlaid.
  struct Placement {
    bool laidOut = false;
    ObjectRef parent;
    // Inputs as last laid out.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    float degrees = 0.0f;  // the rotation about z
    bool ignoreSafeArea = false;
    Vec2 writtenLocal{0.0f};  // the local position x, y the layout wrote
    Vec3 world{0.0f};         // the world position after writing it
    // Outputs.
    Rect local;
    Vec2 pivotPoint{0.0f};  // local units
    Vec2 mapScale{1.0f}, mapOffset{0.0f};
    Rect screen;
    ScreenTurn turn;
    Ref<RectWidget> widget;  // the pointer target on this object, if any

    Placement() = default;
    Placement(const Placement&) {}
    Placement& operator=(const Placement&) { return *this; }
  };
  Placement placed_;
};

}  // namespace engine
