#include "engine/ui/ui_batch.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Shapes get a pixel of margin so their anti-aliased edge is not cut by the quad.
constexpr float kMargin = 1.0f;

uint32_t packColor(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

}  // namespace

void UiBatch::begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  commands_.clear();
  clips_.clear();
  turn_ = ScreenTurn{};
  commands_.push_back(UiDrawCommand{});
}

void UiBatch::useState(unsigned texture) {
  UiDrawCommand want;
  want.firstQuad = quadCount();
  want.texture = texture;
  if (!clips_.empty()) {
    // Scissor boxes are whole pixels; round outwards so nothing inside the clip is lost.
    const Rect& c = clips_.back();
    want.clipped = true;
    want.clipX = static_cast<int>(std::floor(c.x));
    want.clipY = static_cast<int>(std::floor(c.y));
    want.clipWidth = static_cast<int>(std::ceil(c.x + c.width)) - want.clipX;
    want.clipHeight = static_cast<int>(std::ceil(c.y + c.height)) - want.clipY;
  }
  UiDrawCommand& cur = commands_.back();
  const bool same = cur.texture == want.texture && cur.clipped == want.clipped &&
                    (!want.clipped || (cur.clipX == want.clipX && cur.clipY == want.clipY &&
                                       cur.clipWidth == want.clipWidth && cur.clipHeight == want.clipHeight));
  if (same) return;
  if (cur.quadCount == 0) cur = want;
  else commands_.push_back(want);
}

void UiBatch::quad(const Vec2 (&corners)[4], const Vec2 (&local)[4], Color c, Vec4 params, UiShape kind,
                   unsigned texture) {
  useState(texture);
  const uint32_t color = packColor(c);
  for (int i = 0; i < 4; ++i) {
    const Vec2 at = turn_.isIdentity() ? corners[i] : turn_.apply(corners[i]);
    vertices_.push_back(UiVertex{at.x, at.y, local[i].x, local[i].y, color, params.x, params.y, params.z, params.w,
                                 static_cast<float>(kind)});
  }
  ++commands_.back().quadCount;
}

void UiBatch::shape(Vec2 centre, Vec2 half, float radians, Color c, Vec4 params, UiShape kind) {
  if (c.a <= 0.0f) return;
  const Vec2 h = half + Vec2(kMargin);
  const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  Vec2 corners[4];
  const float cs = std::cos(radians), sn = std::sin(radians);
  for (int i = 0; i < 4; ++i) {
    corners[i] = centre + Vec2(local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs);
  }
  if (radians == 0.0f && turn_.isIdentity() && !visible(Rect{centre.x - h.x, centre.y - h.y, 2 * h.x, 2 * h.y})) return;
  quad(corners, local, c, params, kind, 0);
}

void UiBatch::box(const Rect& px, Color c, float radius, float stroke) {
  const Vec2 half(px.width * 0.5f, px.height * 0.5f);
  if (half.x <= 0.0f || half.y <= 0.0f) return;
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  shape(px.center(), half, 0.0f, c, Vec4(half, radius, stroke), UiShape::Box);
}

void UiBatch::rotatedBox(Vec2 centre, Vec2 halfSize, float radians, Color c, float radius, float stroke) {
  radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
  shape(centre, halfSize, radians, c, Vec4(halfSize, radius, stroke), UiShape::Box);
}

void UiBatch::capsule(Vec2 a, Vec2 b, float thickness, Color c) {
  const Vec2 d = b - a;
  const float r = thickness * 0.5f;
  rotatedBox((a + b) * 0.5f, Vec2(glm::length(d) * 0.5f + r, r), std::atan2(d.y, d.x), c, r);
}

void UiBatch::disc(Vec2 centre, float radius, Color c) {
  shape(centre, Vec2(radius), 0.0f, c, Vec4(radius, radius, radius, 0.0f), UiShape::Box);
}

void UiBatch::ring(Vec2 centre, float radius, float thickness, Color c, float cutY) {
  const float outer = radius + thickness * 0.5f;
  shape(centre, Vec2(outer), 0.0f, c, Vec4(radius, thickness, cutY, 0.0f), UiShape::Ring);
}

void UiBatch::triangle(Vec2 centre, Vec2 halfSize, float radians, Color c) {
  // The outward normal of the right side, from the apex (0, h) to the corner (w, -h).
  const Vec2 normal = glm::normalize(Vec2(2.0f * halfSize.y, halfSize.x));
  shape(centre, halfSize, radians, c, Vec4(normal, halfSize.y, 0.0f), UiShape::Triangle);
}

void UiBatch::star(Vec2 centre, float radius, Color c, float inner) {
  shape(centre, Vec2(radius), 0.0f, c, Vec4(radius, inner, 0.0f, 0.0f), UiShape::Star);
}

void UiBatch::glyph(const Rect& px, float u0, float v0, float u1, float v1, Color c, float fieldPerPixel, float dilate,
                    float soft) {
  if (c.a <= 0.0f || (turn_.isIdentity() && !visible(px))) return;
  const Vec2 corners[4] = {{px.x, px.y}, {px.x + px.width, px.y}, {px.x + px.width, px.y + px.height}, {px.x, px.y + px.height}};
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  quad(corners, uv, c, Vec4(dilate, soft, std::max(fieldPerPixel, 1e-4f), 0.0f), UiShape::Glyph, 0);
}

void UiBatch::image(const Rect& px, unsigned texture, Vec4 uv, Color c) {
  if (texture == 0 || c.a <= 0.0f || (turn_.isIdentity() && !visible(px))) return;
  const Vec2 corners[4] = {{px.x, px.y}, {px.x + px.width, px.y}, {px.x + px.width, px.y + px.height}, {px.x, px.y + px.height}};
  const Vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.z, uv.y}, {uv.x + uv.z, uv.y + uv.w}, {uv.x, uv.y + uv.w}};
  quad(corners, t, c, Vec4(0.0f), UiShape::Texture, texture);
}

void UiBatch::pushClip(const Rect& px) { clips_.push_back(clips_.empty() ? px : intersect(clips_.back(), px)); }

void UiBatch::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

bool UiBatch::visible(const Rect& px) const {
  Rect r = intersect(px, Rect{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)});
  if (!clips_.empty()) r = intersect(r, clips_.back());
  return r.width > 0.0f && r.height > 0.0f;
}

}  // namespace engine
