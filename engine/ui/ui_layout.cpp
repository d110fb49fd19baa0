#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/rect_widget.h"
#include "engine/math/rotation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tree.h"

namespace engine {

using detail::isRootCanvas;
using detail::uiComponent;

namespace {

bool near(Vec2 a, Vec2 b, float eps) { return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps; }
bool near(Vec3 a, Vec3 b, float eps) { return near(Vec2(a), Vec2(b), eps) && std::abs(a.z - b.z) <= eps; }

Rect mapRect(const Rect& r, Vec2 scale, Vec2 offset) {
  const Vec2 a = Vec2(r.x, r.y) * scale + offset;
  const Vec2 b = Vec2(r.x + r.width, r.y + r.height) * scale + offset;
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The space a node's children are placed in.
struct LayoutFrame {
  Rect rect;            // local units
  Vec2 pivot{0.0f};     // local units; children's local positions are relative to it
  Vec2 mapScale{1.0f};  // local units to screen pixels
  Vec2 mapOffset{0.0f};
  ScreenTurn turn;      // applied after the map (the rotations of this node and its parents)
};

// The last pass, when it was a frame's (layoutUiForFrame).
struct FrameLayout {
  bool valid = false;
  uint64_t world = 0;  // World::generation
  uint64_t frame = 0;
  int width = 0, height = 0;
  Rect safe;  // pixels
  bool covers = false;
};
FrameLayout gFrame;

bool frameCurrent(const World& world, int width, int height) {
  const FrameLayout& f = gFrame;
  return f.valid && f.world == world.generation() && f.frame == world.time().frameCount && f.width == width &&
         f.height == height && f.safe == safeAreaRect(width, height);
}

}  // namespace

class UiLayoutPass {
 public:
  // findCover: look for a cover on the way (see uiCoversScreen).
  UiLayoutPass(World& world, int width, int height, bool findCover)
      : world_(world), width_(width), height_(height), findCover_(findCover) {}

  void run() {
    sortCanvases();
    for (Canvas* c : Canvas::list()) {
      if (&c->world() == &world_ && isRootCanvas(*c)) layoutCanvas(*c);
    }
  }

  bool covers() const { return covers_; }

 private:
  static void sortCanvases() {
    auto& l = Canvas::list();
    // Insertion sort: the list is nearly always sorted already, and this allocates nothing.
    for (size_t i = 1; i < l.size(); ++i) {
      Canvas* c = l[i];
      size_t j = i;
      for (; j > 0 && drawsAfter(*l[j - 1], *c); --j) l[j] = l[j - 1];
      l[j] = c;
    }
    for (size_t i = 0; i < l.size(); ++i) l[i]->laidOut_.listIndex = static_cast<int>(i);
  }

  static bool drawsAfter(const Canvas& a, const Canvas& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
    return a.laidOut_.enableOrder > b.laidOut_.enableOrder;
  }

  void layoutCanvas(Canvas& canvas) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float s = canvas.scaleFor(w, h);
    const Rect px = safeAreaRect(width_, height_);
    const Rect safe{px.x / s, px.y / s, px.width / s, px.height / s};
    Canvas::LaidOut& lo = canvas.laidOut_;
    const bool force = !lo.valid || lo.width != width_ || lo.height != height_ || lo.scale != s || lo.safe != safe;
    lo.valid = true;
    lo.width = width_;
    lo.height = height_;
    lo.scale = s;
    lo.full = Rect{0.0f, 0.0f, w / s, h / s};
    lo.safe = safe;

    const LayoutFrame full{lo.full, lo.full.center(), Vec2(s), Vec2(0.0f), ScreenTurn{}};
    const LayoutFrame inSafeArea{safe, full.pivot, full.mapScale, full.mapOffset, ScreenTurn{}};
    const detail::CoverPlace coverRoot = detail::coverRoot(canvas);
    const detail::CoverPlace* cover = findCover_ ? &coverRoot : nullptr;
    for (SceneObject* child : canvas.object().children()) node(*child, inSafeArea, &full, force, cover);
  }

  // full: the whole screen, offered to direct children of the canvas that ignore the safe area.
  // cover: where the cover test places this object, null when it need not look here (an
  // inactive or clipping parent, or a cover found already).
  void node(SceneObject& o, const LayoutFrame& parent, const LayoutFrame* full, bool force,
            const detail::CoverPlace* cover) {
    const LayoutFrame* mine = &parent;
    LayoutFrame own;
    UiRect* r = uiComponent<UiRect>(o);
    if (r) {
      force = place(*r, o, (full && r->ignoreSafeArea) ? *full : parent, force);
      const UiRect::Placement& p = r->placed_;
      own = LayoutFrame{p.local, p.pivotPoint, p.mapScale, p.mapOffset, p.turn};
      mine = &own;
      if (RectWidget* w = p.widget.get()) w->setLayoutRect(p.screen, order_++, p.turn);
    }
    detail::CoverPlace coverHere;
    const detail::CoverPlace* coverBelow = nullptr;
    if (cover && !covers_ && o.activeSelf()) {
      coverHere = *cover;
      if (r) {
        coverHere.screen = r->placed_.screen;
        coverHere.turn = r->placed_.turn;
      }
      bool childrenMay = true;
      if (detail::coverAt(o, coverHere, width_, height_, childrenMay)) covers_ = true;
      else if (childrenMay) coverBelow = &coverHere;
    }
    for (SceneObject* child : o.children()) node(*child, *mine, nullptr, force, coverBelow);
  }

  // Places the rect when it or its parent changed; true when its result changed (its children
  // must follow).
  static bool place(UiRect& r, SceneObject& o, const LayoutFrame& parent, bool parentChanged) {
    UiRect::Placement& p = r.placed_;
    const Vec2 scale(o.localScale().x, o.localScale().y);
    const Vec2 localNow(o.localPosition().x, o.localPosition().y);
    const float degrees = turnDegrees(o.localRotation());
    const ObjectRef parentRef(o.parent());
    const bool reparented = p.laidOut && !(p.parent == parentRef);
    const bool moved = p.laidOut && !near(localNow, p.writtenLocal, 1e-2f);
    const bool inputsChanged = !p.laidOut || reparented || moved || p.anchorMin != r.anchorMin ||
                               p.anchorMax != r.anchorMax || p.pivot != r.pivot ||
                               p.anchoredPosition != r.anchoredPosition || p.sizeDelta != r.sizeDelta ||
                               p.scale != scale || p.ignoreSafeArea != r.ignoreSafeArea || p.degrees != degrees;
    if (!parentChanged && !inputsChanged) return false;

    const Vec2 parentMin(parent.rect.x, parent.rect.y), parentSize(parent.rect.width, parent.rect.height);
    const Vec2 anchorLo = parentMin + r.anchorMin * parentSize;
    const Vec2 anchorHi = parentMin + r.anchorMax * parentSize;
    const Vec2 size = anchorHi - anchorLo + r.sizeDelta;
    const Vec2 reference = anchorLo + (anchorHi - anchorLo) * r.pivot;
    // A moved transform moves the rect. After a reparent, an unchanged world position means the
    // object was meant to stay where it is (keepWorldPose); otherwise its anchoredPosition holds.
    if (reparented ? near(o.position(), p.world, 1e-2f) : moved) r.anchoredPosition = localNow + parent.pivot - reference;
    const Vec2 pivotPoint = reference + r.anchoredPosition;
    const Rect local{pivotPoint.x - r.pivot.x * size.x, pivotPoint.y - r.pivot.y * size.y, size.x, size.y};

    const Vec2 want = pivotPoint - parent.pivot;
    if (localNow != want) o.setLocalPosition(Vec3(want, o.localPosition().z));

    const Vec2 mapScale = parent.mapScale * scale;
    const Vec2 mapOffset = parent.mapOffset + parent.mapScale * pivotPoint * (Vec2(1.0f) - scale);
    const Rect screen = mapRect(local, mapScale, mapOffset);
    const Vec2 screenPivot = pivotPoint * parent.mapScale + parent.mapOffset;
    const ScreenTurn turn = parent.turn.thenAbout(screenPivot, glm::radians(degrees));
    const bool changed = !p.laidOut || p.local != local || p.pivotPoint != pivotPoint || p.mapScale != mapScale ||
                         p.mapOffset != mapOffset || p.screen != screen || !(p.turn == turn);

    p.laidOut = true;
    p.parent = parentRef;
    p.anchorMin = r.anchorMin;
    p.anchorMax = r.anchorMax;
    p.pivot = r.pivot;
    p.anchoredPosition = r.anchoredPosition;
    p.sizeDelta = r.sizeDelta;
    p.scale = scale;
    p.ignoreSafeArea = r.ignoreSafeArea;
    p.degrees = degrees;
    p.turn = turn;
    p.writtenLocal = want;
    p.world = o.position();
    p.local = local;
    p.pivotPoint = pivotPoint;
    p.mapScale = mapScale;
    p.mapOffset = mapOffset;
    p.screen = screen;
    p.widget = Ref<RectWidget>(o.getComponent<RectWidget>());
    return changed;
  }

  // The rotation about z in degrees, in (-180, 180], 0 within a thousandth of a degree. Nearly
  // every UI object is unturned: that needs no trigonometry.
  static float turnDegrees(const Quat& q) {
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w > 0.0f) return 0.0f;
    float degrees = eulerFromQuat(q).z;
    if (degrees > 180.0f) degrees -= 360.0f;
    if (std::abs(degrees) < 1e-3f) degrees = 0.0f;
    return degrees;
  }

  World& world_;
  int width_, height_;
  bool findCover_;
  bool covers_ = false;
  uint32_t order_ = 0;
};

void layoutUi(World& world, int width, int height) {
  gFrame.valid = false;
  UiLayoutPass pass(world, std::max(width, 1), std::max(height, 1), false);
  pass.run();
}

void layoutUiForFrame(World& world, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  UiLayoutPass pass(world, width, height, true);
  pass.run();
  gFrame = FrameLayout{true, world.generation(), world.time().frameCount, width, height,
                       safeAreaRect(width, height), pass.covers()};
}

bool uiLaidOutForFrame(const World& world, int width, int height) {
  return frameCurrent(world, std::max(width, 1), std::max(height, 1));
}

namespace detail {

bool frameLayoutCover(const World& world, int width, int height, bool& covers) {
  if (!uiLaidOutForFrame(world, width, height)) return false;
  covers = gFrame.covers;
  return true;
}

}  // namespace detail

}  // namespace engine
