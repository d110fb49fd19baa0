#include "engine/ui/ui_draw.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_icons.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_style.h"
#include "engine/ui/ui_tree.h"

namespace engine {

using detail::uiComponent;

namespace {

// Where an object draws: its laid-out rect, or its parent's for an object without a UiRect.
struct Placement {
  Rect screen;          // pixels
  Vec2 localSize{0.0f};  // reference units (for text layout)
  Vec2 pixelScale{1.0f};
  // Multiplies every alpha: what lies on a disabled button fades with it.
  float fade = 1.0f;
  ScreenTurn turn;
};

template <class T>
T* enabledComponent(const SceneObject& o) {
  T* c = uiComponent<T>(o);
  return c && c->enabled() ? c : nullptr;
}

// A plain, square-cornered, unturned image over the whole screen, not a button's (its tint
// follows the pointer), and the alpha it is drawn with; null for any other node.
const Image* plainFullScreenImage(const SceneObject& o, const Placement& p, int width, int height, float& alpha) {
  const Image* image = enabledComponent<Image>(o);
  if (!image || !image->sprite.empty() || image->cornerRadius > 0.0f || image->outlineWidth > 0.0f ||
      !p.turn.isIdentity() || enabledComponent<Button>(o)) {
    return nullptr;
  }
  const Rect& r = p.screen;
  if (r.x > 0.0f || r.y > 0.0f || r.x + r.width < static_cast<float>(width) || r.y + r.height < static_cast<float>(height)) {
    return nullptr;
  }
  alpha = image->color.a * p.fade;
  return image;
}

// Such an image that lets less than a tenth of what lies under it through hides it all: it is
// drawn opaque, as its colour over black (the screen's clear colour when the 3D view is
// skipped), which changes a pixel by at most that tenth of the view.
constexpr float kCoverAlpha = 0.9f;

bool coverFill(const SceneObject& o, const Placement& p, int width, int height, Color& fill) {
  float a = 0.0f;
  const Image* image = plainFullScreenImage(o, p, width, height, a);
  if (!image || a < kCoverAlpha) return false;
  fill = Color{image->color.r * a, image->color.g * a, image->color.b * a, 1.0f};
  return true;
}

// One that lets more through, drawn before anything else, is a veil over the 3D view
// (overlay.h): the renderer blends it into its cameras' output, and it is not drawn.
bool veilFill(const SceneObject& o, const Placement& p, int width, int height, Color& veil) {
  float a = 0.0f;
  const Image* image = plainFullScreenImage(o, p, width, height, a);
  if (!image || a <= 0.0f || a >= kCoverAlpha) return false;
  veil = Color{image->color.r, image->color.g, image->color.b, a};
  return true;
}

// Whether a node draws anything of its own (drawLooks), off the screen or not.
bool drawsLooks(const SceneObject& o) {
  const Text* text = enabledComponent<Text>(o);
  return enabledComponent<Image>(o) || enabledComponent<Button>(o) || enabledComponent<RawImage>(o) ||
         enabledComponent<Slider>(o) || enabledComponent<Toggle>(o) || (text && !text->text.empty());
}

// The veil the renderer blended into this frame, still to be left out of the batch.
struct VeilToSkip {
  bool pending = false;
  Color veil;
} gVeilToSkip;

// The placement a node's children are drawn in: its own rect where it has one laid out.
Placement placementOf(const SceneObject& o, const Placement& parent) {
  if (const UiRect* r = uiComponent<UiRect>(o); r && r->isLaidOut()) {
    const Rect local = r->localRect();
    return Placement{r->screenRect(), Vec2(local.width, local.height), r->pixelScale(), parent.fade, r->screenTurn()};
  }
  return parent;
}

float childFade(const SceneObject& o, const Placement& p) {
  const Button* button = enabledComponent<Button>(o);
  return button && !button->interactable ? p.fade * button->disabledColor.a : p.fade;
}

void drawSlider(UiBatch& b, const Slider& s, const Placement& p) {
  const Rect& r = p.screen;
  const float handleR = std::min(r.height * 0.5f, 18.0f * p.pixelScale.y);
  const float trackH = std::max(handleR * 0.45f, 2.0f);
  const float x0 = r.x + handleR, x1 = r.x + r.width - handleR;
  const float cy = r.y + r.height * 0.5f;
  const float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  const float hx = x0 + (x1 - x0) * t;
  const Color dim{1, 1, 1, (s.interactable ? 1.0f : 0.5f) * p.fade};
  b.box(Rect{x0 - trackH * 0.5f, cy - trackH * 0.5f, x1 - x0 + trackH, trackH}, s.trackColor * dim, trackH * 0.5f);
  b.box(Rect{x0 - trackH * 0.5f, cy - trackH * 0.5f, hx - x0 + trackH, trackH}, s.fillColor * dim, trackH * 0.5f);
  b.disc(Vec2(hx, cy - handleR * 0.08f), handleR, Color{0, 0, 0, 0.25f * dim.a});  // a soft lift under the handle
  b.disc(Vec2(hx, cy), handleR * 0.92f, s.handleColor * dim);
}

void drawToggle(UiBatch& b, const Toggle& t, const Placement& p) {
  const Rect& r = p.screen;
  const float side = std::min(r.height, r.width);
  const Rect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
  const float radius = side * 0.22f;
  const Color dim{1, 1, 1, (t.interactable ? 1.0f : 0.5f) * p.fade};
  if (t.isOn) {
    b.box(box, t.onColor * dim, radius);
    drawIcon(b, "check", Rect{box.x + side * 0.2f, box.y + side * 0.2f, side * 0.6f, side * 0.6f}, t.markColor * dim);
  } else {
    b.box(box, t.boxColor * dim, radius);
    b.box(box, ui_style::kOutline * dim, radius, std::max(1.5f, side * 0.07f));
  }
}

void drawText(UiBatch& b, Text& text, const Placement& p) {
  if (text.text.empty()) return;
  const Font& font = FontAtlas::shared().font(text.face());
  const TextLayout& layout = text.glyphs(font, p.localSize);
  const Vec2 origin(p.screen.x, p.screen.y);
  // The field spans 0.5 over the padding of a glyph baked at kBakePixelsPerEm; on screen an em
  // is fontSize reference units.
  const float screenPixelsPerBakePixel = text.fontSize * p.pixelScale.y / Font::kBakePixelsPerEm;
  const float fieldPerPixel = 0.5f / static_cast<float>(Font::kPadding) / std::max(screenPixelsPerBakePixel, 1e-3f);
  // Cells carry the field's whole padding; beyond a pixel past the edge (more for a spread
  // shadow) it is all outside, so the quads are trimmed to save fill.
  const float padding = static_cast<float>(Font::kPadding) * screenPixelsPerBakePixel;
  auto emit = [&](Vec2 offset, Color c, float dilate, float soft) {
    const float inset = std::max(padding - 1.0f - (dilate + soft) / fieldPerPixel, 0.0f);
    for (const GlyphQuad& q : layout.quads()) {
      const Rect px{origin.x + offset.x + q.box.x * p.pixelScale.x, origin.y + offset.y + q.box.y * p.pixelScale.y,
                    q.box.width * p.pixelScale.x, q.box.height * p.pixelScale.y};
      const float ix = std::min(inset, px.width * 0.5f), iy = std::min(inset, px.height * 0.5f);
      const float du = (q.u1 - q.u0) * ix / px.width, dv = (q.v1 - q.v0) * iy / px.height;
      b.glyph(Rect{px.x + ix, px.y + iy, px.width - 2 * ix, px.height - 2 * iy}, q.u0 + du, q.v0 + dv, q.u1 - du,
              q.v1 - dv, c, fieldPerPixel, dilate, soft);
    }
  };
  if (text.shadowColor.a > 0.0f) {
    const float d = text.fontSize * 0.06f * p.pixelScale.y;
    emit(Vec2(d * 0.5f, -d), withAlpha(text.shadowColor, p.fade), 0.08f, 0.12f);
  }
  emit(Vec2(0.0f), withAlpha(text.color, p.fade), 0.0f, 0.0f);
}

void drawLooks(UiBatch& b, const SceneObject& o, const Placement& p) {
  const Button* button = enabledComponent<Button>(o);
  const Color tint = withAlpha(button ? button->currentColor() : Color{1, 1, 1, 1}, p.fade);
  Color veil;
  const bool skipVeil = gVeilToSkip.pending && b.quadCount() == 0 && !b.covered() && !b.clipped() &&
                        veilFill(o, p, b.width(), b.height(), veil) && veil == gVeilToSkip.veil;
  if (drawsLooks(o)) gVeilToSkip.pending = false;  // only the first thing drawn can be the veil
  if (Color fill; !b.clipped() && coverFill(o, p, b.width(), b.height(), fill)) {
    b.cover(fill);
  } else if (skipVeil) {
    // Blended into the 3D view by the renderer.
  } else if (const Image* image = enabledComponent<Image>(o)) {
    const Color c = image->color * tint;
    const std::string* sprite = &image->sprite;
    if (button) {
      const std::string& swap = button->sprite(button->currentLook());
      if (!swap.empty()) sprite = &swap;
    }
    if (sprite->empty() || !drawIcon(b, *sprite, p.screen, c)) {
      b.box(p.screen, c, image->cornerRadius * p.pixelScale.y, image->outlineWidth * p.pixelScale.y);
    }
  } else if (button) {
    b.box(p.screen, ui_style::kButton * tint, ui_style::kButtonRadius * p.pixelScale.y);
  }
  if (const RawImage* raw = enabledComponent<RawImage>(o)) {
    b.image(p.screen, lookupTexture(raw->texture), raw->uvRect, withAlpha(raw->color, p.fade));
  }
  if (const Slider* s = enabledComponent<Slider>(o)) drawSlider(b, *s, p);
  if (const Toggle* t = enabledComponent<Toggle>(o)) drawToggle(b, *t, p);
  if (Text* text = enabledComponent<Text>(o)) drawText(b, *text, p);
}

void drawNode(UiBatch& b, const SceneObject& o, const Placement& parent) {
  if (!o.activeSelf()) return;
  Placement p = placementOf(o, parent);
  b.setTurn(p.turn);
  // Off-screen or clipped rects are skipped (a turned one may lie elsewhere: it is drawn); an
  // empty one may still hold overflowing text.
  if (p.screen.width <= 0.0f || p.screen.height <= 0.0f || !p.turn.isIdentity() || b.visible(p.screen)) {
    drawLooks(b, o, p);
  }
  p.fade = childFade(o, p);
  const ScrollView* view = enabledComponent<ScrollView>(o);
  if (view) b.pushClip(p.screen);
  for (const SceneObject* child : o.children()) drawNode(b, *child, p);
  if (view) b.popClip();
  b.setTurn(parent.turn);
}

// The place the walks below give a node: its own rect where it has one laid out.
detail::CoverPlace coverPlaceOf(const SceneObject& o, const detail::CoverPlace& parent) {
  detail::CoverPlace p = parent;
  if (const UiRect* r = uiComponent<UiRect>(o); r && r->isLaidOut()) {
    p.screen = r->screenRect();
    p.turn = r->screenTurn();
  }
  return p;
}

// Walks what drawNode walks until the first node that draws: whether that is a veil.
enum class FirstLook { None, Veil, Other };
FirstLook firstLook(const SceneObject& o, const detail::CoverPlace& parent, int width, int height, Color& veil) {
  if (!o.activeSelf()) return FirstLook::None;
  detail::CoverPlace p = coverPlaceOf(o, parent);
  const Placement placed{p.screen, Vec2(0.0f), Vec2(1.0f), p.fade, p.turn};
  if (drawsLooks(o)) return veilFill(o, placed, width, height, veil) ? FirstLook::Veil : FirstLook::Other;
  if (enabledComponent<ScrollView>(o)) return FirstLook::Other;  // what it clips cannot be one
  p.fade = childFade(o, placed);
  for (const SceneObject* child : o.children()) {
    if (const FirstLook look = firstLook(*child, p, width, height, veil); look != FirstLook::None) return look;
  }
  return FirstLook::None;
}

// Walks what drawNode walks, only to find a cover; what a scroll view clips cannot be one.
bool findCover(const SceneObject& o, const detail::CoverPlace& parent, int width, int height) {
  if (!o.activeSelf()) return false;
  detail::CoverPlace p = coverPlaceOf(o, parent);
  bool childrenMay = true;
  if (detail::coverAt(o, p, width, height, childrenMay)) return true;
  if (!childrenMay) return false;
  for (const SceneObject* child : o.children()) {
    if (findCover(*child, p, width, height)) return true;
  }
  return false;
}

Placement rootPlacement(const Canvas& c) {
  const Rect full = c.rect();
  const float s = c.scaleFactor();
  return Placement{Rect{0.0f, 0.0f, full.width * s, full.height * s}, Vec2(full.width, full.height), Vec2(s), 1.0f, ScreenTurn{}};
}

}  // namespace

void buildUiBatch(World& world, UiBatch& batch) {
  gVeilToSkip.pending = composedVeil(world, gVeilToSkip.veil);
  for (const Canvas* c : Canvas::enabledCanvases()) {
    if (&c->world() != &world || !detail::isRootCanvas(*c)) continue;
    const Placement root = rootPlacement(*c);
    for (const SceneObject* child : c->object().children()) drawNode(batch, *child, root);
  }
}

bool uiCoversScreen(World& world, int width, int height) {
  // The frame's layout has walked the tree already and found the answer on its way.
  if (bool covers = false; detail::frameLayoutCover(world, width, height, covers)) return covers;
  for (const Canvas* c : Canvas::enabledCanvases()) {
    if (&c->world() != &world || !detail::isRootCanvas(*c)) continue;
    const detail::CoverPlace root = detail::coverRoot(*c);
    for (const SceneObject* child : c->object().children()) {
      if (findCover(*child, root, width, height)) return true;
    }
  }
  return false;
}

bool uiVeilsScreen(World& world, int width, int height, Color& veil) {
  for (const Canvas* c : Canvas::enabledCanvases()) {
    if (&c->world() != &world || !detail::isRootCanvas(*c)) continue;
    const detail::CoverPlace root = detail::coverRoot(*c);
    for (const SceneObject* child : c->object().children()) {
      const FirstLook look = firstLook(*child, root, width, height, veil);
      if (look != FirstLook::None) return look == FirstLook::Veil;
    }
  }
  return false;
}

namespace detail {

CoverPlace coverRoot(const Canvas& c) {
  const Placement p = rootPlacement(c);
  return CoverPlace{p.screen, p.turn, p.fade};
}

bool coverAt(const SceneObject& o, CoverPlace& place, int width, int height, bool& childrenMay) {
  const Placement p{place.screen, Vec2(0.0f), Vec2(1.0f), place.fade, place.turn};
  if (Color fill; coverFill(o, p, width, height, fill)) return true;
  childrenMay = !enabledComponent<ScrollView>(o);
  place.fade = childFade(o, p);
  return false;
}

}  // namespace detail

}  // namespace engine
