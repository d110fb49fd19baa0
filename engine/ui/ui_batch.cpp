#include "engine/ui/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {
namespace {

// Shapes get a pixel of margin so their anti-aliased edge is not cut by the quad.
constexpr float kMargin = 1.0f;
// Boxes whose inside (clear of corners and edges) is larger than this many pixels draw it as a
// flat quad and only their rim with the distance shader.
constexpr float kSplitArea = 1024.0f;
// Discs of at least this radius are drawn over an octagon instead of a square.
constexpr float kOctagonRadius = 24.0f;

uint32_t packColor(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

Rect unite(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Sharing an edge is not overlapping: quads that meet there cover different pixels.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

auto stateKey(const UiDrawCommand& c) {
  return std::make_tuple(c.kind, c.texture, c.clipped, c.clipX, c.clipY, c.clipWidth, c.clipHeight);
}

bool sameState(const UiDrawCommand& a, const UiDrawCommand& b) { return stateKey(a) == stateKey(b); }

// A pixel centre lies on neither side of a whole-pixel edge, so a flat quad there covers exactly
// the pixels the anti-aliased edge would have covered fully, and no others.
bool onPixelEdge(float e) { return std::abs(e - std::round(e)) < 1e-3f; }

// A large flat quad of a colour without transparency replaces its pixels: no blending, which on
// a software rasteriser spares reading each pixel back. Small ones stay in the blended draw
// rather than cost one more.
constexpr float kOpaqueArea = 4096.0f;

UiShape flatKind(const Color& c, Vec2 half) {
  return c.a >= 1.0f && 4.0f * half.x * half.y >= kOpaqueArea ? UiShape::Opaque : UiShape::Solid;
}

}  // namespace

void UiBatch::begin(int width, int height) {
  width_ = width;
  height_ = height;
  added_.clear();
  quadBounds_.clear();
  runs_.clear();
  clips_.clear();
  turn_ = ScreenTurn{};
  covered_ = false;
  ordered_ = false;
}

void UiBatch::cover(Color fill) {
  added_.clear();
  quadBounds_.clear();
  runs_.clear();
  covered_ = true;
  ordered_ = false;
  const Vec2 half(static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f);
  const Vec2 corners[4] = {{0.0f, 0.0f}, {2 * half.x, 0.0f}, {2 * half.x, 2 * half.y}, {0.0f, 2 * half.y}};
  const Vec2 local[4] = {-half, {half.x, -half.y}, half, {-half.x, half.y}};
  const ScreenTurn turn = turn_;
  turn_ = ScreenTurn{};
  quad(corners, local, Color{fill.r, fill.g, fill.b, 1.0f}, Vec4(0.0f), UiShape::Opaque, 0);
  turn_ = turn;
}

void UiBatch::useState(UiShape kind, unsigned texture, const Rect& bounds) {
  Run want;
  want.state.firstQuad = quadCount();
  want.state.kind = kind;
  want.state.texture = texture;
  want.bounds = bounds;
  if (!clips_.empty()) {
    // Scissor boxes are whole pixels; round outwards so nothing inside the clip is lost.
    const Rect& c = clips_.back();
    UiDrawCommand& s = want.state;
    s.clipped = true;
    s.clipX = static_cast<int>(std::floor(c.x));
    s.clipY = static_cast<int>(std::floor(c.y));
    s.clipWidth = static_cast<int>(std::ceil(c.x + c.width)) - s.clipX;
    s.clipHeight = static_cast<int>(std::ceil(c.y + c.height)) - s.clipY;
    want.bounds = intersect(bounds, Rect{static_cast<float>(s.clipX), static_cast<float>(s.clipY),
                                         static_cast<float>(s.clipWidth), static_cast<float>(s.clipHeight)});
  }
  quadBounds_.push_back(want.bounds);
  if (!runs_.empty() && sameState(runs_.back().state, want.state)) {
    Run& cur = runs_.back();
    cur.bounds = unite(cur.bounds, want.bounds);
    return;
  }
  runs_.push_back(want);
}

void UiBatch::quad(const Vec2 (&unturned)[4], const Vec2 (&local)[4], Color c, Vec4 params, UiShape kind,
                   unsigned texture) {
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = turn_.isIdentity() ? unturned[i] : turn_.apply(unturned[i]);
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  useState(kind, texture, Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  const uint32_t color = packColor(c);
  for (int i = 0; i < 4; ++i) {
    added_.push_back(UiVertex{corners[i].x, corners[i].y, local[i].x, local[i].y, color, params.x, params.y, params.z,
                              params.w});
  }
  ++runs_.back().state.quadCount;
  ordered_ = false;
}

void UiBatch::alignedQuad(Vec2 centre, Vec2 lo, Vec2 hi, Color c, Vec4 params, UiShape kind) {
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  if (turn_.isIdentity() && !visible(Rect{centre.x + lo.x, centre.y + lo.y, hi.x - lo.x, hi.y - lo.y})) return;
  const Vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const Vec2 corners[4] = {centre + local[0], centre + local[1], centre + local[2], centre + local[3]};
  quad(corners, local, c, params, kind, 0);
}

void UiBatch::shape(Vec2 centre, Vec2 half, float radians, Color c, Vec4 params, UiShape kind) {
  if (c.a <= 0.0f) return;
  const Vec2 h = half + Vec2(kMargin);
  if (radians == 0.0f) {
    alignedQuad(centre, -h, h, c, params, kind);
    return;
  }
  const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  Vec2 corners[4];
  const float cs = std::cos(radians), sn = std::sin(radians);
  for (int i = 0; i < 4; ++i) {
    corners[i] = centre + Vec2(local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs);
  }
  quad(corners, local, c, params, kind, 0);
}

void UiBatch::box(const Rect& px, Color c, float radius, float stroke) {
  const Vec2 half(px.width * 0.5f, px.height * 0.5f);
  if (half.x <= 0.0f || half.y <= 0.0f || c.a <= 0.0f) return;
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const Vec2 centre = px.center();
  if (radius <= 0.0f && stroke <= 0.0f && turn_.isIdentity()) {
    // Full-screen panels and rectangles on whole pixels: a flat colour, no edge to smooth.
    const float x1 = px.x + px.width, y1 = px.y + px.height;
    if ((px.x <= 0.0f || onPixelEdge(px.x)) && (px.y <= 0.0f || onPixelEdge(px.y)) &&
        (x1 >= static_cast<float>(width_) || onPixelEdge(x1)) && (y1 >= static_cast<float>(height_) || onPixelEdge(y1))) {
      alignedQuad(centre, -half, half, c, Vec4(0.0f), flatKind(c, half));
      return;
    }
  }
  const Vec4 params(half, radius, stroke);
  // Deeper than this inside the edge every pixel centre is wholly inside (or, for an outline,
  // wholly outside): the rim is all the distance shader needs to see. The inside's corner may
  // reach into a rounded corner as long as it stays a pixel inside the arc, so a disc's inside
  // is the square within it.
  const float inset = stroke > 0.0f ? std::max(radius, stroke + 1.0f)
                                    : std::max(1.0f, radius - (radius - 1.0f) * 0.70710678f);
  const Vec2 in = half - Vec2(inset);
  // A turned box (rare) stays one quad.
  if (in.x <= 0.0f || in.y <= 0.0f || 4.0f * in.x * in.y < kSplitArea || !turn_.isIdentity()) {
    shape(centre, half, 0.0f, c, params, UiShape::Box);
    return;
  }
  const Vec2 out = half + Vec2(kMargin);
  if (stroke <= 0.0f) {
    // Along a straight edge a pixel deeper than one pixel is wholly inside, so the two long
    // sides need only a strip a pixel deep; the strips across the ends hold the rounded corners
    // (a pixel inside the arc only past the radius). Fewer rim pixels whenever the box is long.
    const bool wide = half.x >= half.y;
    const Vec2 deep = wide ? Vec2(radius, 1.0f) : Vec2(1.0f, radius);
    const Vec2 thin = half - glm::max(deep, Vec2(1.0f));
    const float now = (out.x * out.y - in.x * in.y), then = (out.x * out.y - thin.x * thin.y);
    if (thin.x > 0.0f && thin.y > 0.0f && then < now) {
      if (wide) {
        alignedQuad(centre, Vec2(-out.x, -out.y), Vec2(-thin.x, out.y), c, params, UiShape::Box);
        alignedQuad(centre, Vec2(thin.x, -out.y), Vec2(out.x, out.y), c, params, UiShape::Box);
        alignedQuad(centre, Vec2(-thin.x, -out.y), Vec2(thin.x, -thin.y), c, params, UiShape::Box);
        alignedQuad(centre, Vec2(-thin.x, thin.y), Vec2(thin.x, out.y), c, params, UiShape::Box);
      } else {
        alignedQuad(centre, Vec2(-out.x, -out.y), Vec2(out.x, -thin.y), c, params, UiShape::Box);
        alignedQuad(centre, Vec2(-out.x, thin.y), Vec2(out.x, out.y), c, params, UiShape::Box);
        alignedQuad(centre, Vec2(-out.x, -thin.y), Vec2(-thin.x, thin.y), c, params, UiShape::Box);
        alignedQuad(centre, Vec2(thin.x, -thin.y), Vec2(out.x, thin.y), c, params, UiShape::Box);
      }
      alignedQuad(centre, -thin, thin, c, Vec4(0.0f), flatKind(c, in));
      return;
    }
  }
  // Four strips round the inside, meeting it edge to edge so every pixel is drawn once.
  alignedQuad(centre, Vec2(-out.x, -out.y), Vec2(out.x, -in.y), c, params, UiShape::Box);
  alignedQuad(centre, Vec2(-out.x, in.y), Vec2(out.x, out.y), c, params, UiShape::Box);
  alignedQuad(centre, Vec2(-out.x, -in.y), Vec2(-in.x, in.y), c, params, UiShape::Box);
  alignedQuad(centre, Vec2(in.x, -in.y), Vec2(out.x, in.y), c, params, UiShape::Box);
  if (stroke <= 0.0f) alignedQuad(centre, -in, in, c, Vec4(0.0f), flatKind(c, in));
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
  const Vec4 params(radius, radius, radius, 0.0f);
  // A large disc is drawn over the octagon round it (its corners hold no pixel of it): a band
  // across the middle and a trapezoid over and under it, 17% fewer pixels than its square.
  const float r = radius + kMargin;
  if (radius < kOctagonRadius || !turn_.isIdentity() || c.a <= 0.0f) {
    shape(centre, Vec2(radius), 0.0f, c, params, UiShape::Box);
    return;
  }
  if (!visible(Rect{centre.x - r, centre.y - r, 2 * r, 2 * r})) return;
  const float a = r * 0.41421356f;  // tan(pi / 8): where the octagon's slanted sides meet its square's
  alignedQuad(centre, Vec2(-r, -a), Vec2(r, a), c, params, UiShape::Box);
  for (const float side : {1.0f, -1.0f}) {
    const Vec2 local[4] = {{-r, side * a}, {r, side * a}, {a, side * r}, {-a, side * r}};
    const Vec2 corners[4] = {centre + local[0], centre + local[1], centre + local[2], centre + local[3]};
    quad(corners, local, c, params, UiShape::Box, 0);
  }
}

void UiBatch::ring(Vec2 centre, float radius, float thickness, Color c, float cutY) {
  if (c.a <= 0.0f) return;
  const float outer = radius + thickness * 0.5f + kMargin;
  if (cutY > -outer) {
    // What lies below the cut is never drawn: the quad stops a margin under it.
    const Vec4 params(radius, thickness, cutY, 0.0f);
    alignedQuad(centre, Vec2(-outer, std::max(-outer, cutY - kMargin)), Vec2(outer), c, params, UiShape::Ring);
    return;
  }
  // A whole ring is the outline of a round box, whose shader measures the same distance: drawn
  // as one, it shares the draws of the boxes round it.
  const float r = radius + thickness * 0.5f;
  const Vec4 params(r, r, r, thickness);
  // With a large hole it is a band of trapezoids between a polygon round its outside and one a
  // pixel inside its hole: little more than the ring's own pixels, where its square would shade
  // over twice as many.
  const float hole = radius - thickness * 0.5f - 1.0f;
  if (2.0f * hole * hole < kSplitArea || !turn_.isIdentity()) {
    shape(centre, Vec2(r), 0.0f, c, params, UiShape::Box);
    return;
  }
  if (!visible(Rect{centre.x - outer, centre.y - outer, 2 * outer, 2 * outer})) return;
  constexpr int kSides = 16;
  // cos(pi / kSides): the outer polygon's sides touch the circle round the ring's margin.
  const float reach = outer / 0.98078528f;
  Vec2 dir(1.0f, 0.0f);
  for (int i = 0; i < kSides; ++i) {
    const float a = static_cast<float>(i + 1) * (2.0f * 3.14159265f / kSides);
    const Vec2 next(std::cos(a), std::sin(a));
    const Vec2 local[4] = {dir * reach, next * reach, next * hole, dir * hole};
    const Vec2 corners[4] = {centre + local[0], centre + local[1], centre + local[2], centre + local[3]};
    dir = next;
    const Vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
    const Vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
    if (visible(Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y})) quad(corners, local, c, params, UiShape::Box, 0);
  }
}

void UiBatch::triangle(Vec2 centre, Vec2 halfSize, float radians, Color c) {
  // The outward normal of the right side, from the apex (0, h) to the corner (w, -h).
  const Vec2 normal = glm::normalize(Vec2(2.0f * halfSize.y, halfSize.x));
  shape(centre, halfSize, radians, c, Vec4(normal, halfSize.y, 0.0f), UiShape::Triangle);
}

void UiBatch::star(Vec2 centre, float radius, Color c, float inner) {
  if (c.a <= 0.0f) return;
  // The points reach sin 72 degrees of the radius sideways and cos 36 degrees below the centre.
  const Vec2 lo(-0.951057f * radius - kMargin, -0.809017f * radius - kMargin);
  const Vec2 hi(0.951057f * radius + kMargin, radius + kMargin);
  alignedQuad(centre, lo, hi, c, Vec4(radius, inner, 0.0f, 0.0f), UiShape::Star);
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

// Whether any quad of one run overlaps any of the other's (their bounds together are coarse: a
// box's rim surrounds its inside without touching it).
bool UiBatch::quadsOverlap(const Run& a, const Run& b) const {
  if (!overlaps(a.bounds, b.bounds)) return false;
  for (uint32_t i = a.state.firstQuad; i < a.state.firstQuad + a.state.quadCount; ++i) {
    if (!overlaps(quadBounds_[i], b.bounds)) continue;
    for (uint32_t j = b.state.firstQuad; j < b.state.firstQuad + b.state.quadCount; ++j) {
      if (overlaps(quadBounds_[i], quadBounds_[j])) return true;
    }
  }
  return false;
}

// A run's layer is one above every earlier run of another state that it overlaps, and at least
// that of earlier ones of its own state it overlaps. Drawing layer by layer keeps every pair that
// overlaps in the order added; inside a layer, runs of one state can then share a draw.
void UiBatch::order() const {
  ordered_ = true;
  const size_t n = runs_.size();
  layers_.resize(n);
  runOrder_.resize(n);
  for (size_t r = 0; r < n; ++r) {
    int layer = 0;
    for (size_t s = 0; s < r; ++s) {
      if (sameState(runs_[s].state, runs_[r].state)) {
        if (layers_[s] > layer && overlaps(runs_[s].bounds, runs_[r].bounds)) layer = layers_[s];
      } else if (layers_[s] + 1 > layer && quadsOverlap(runs_[s], runs_[r])) {
        layer = layers_[s] + 1;
      }
    }
    layers_[r] = layer;
    runOrder_[r] = static_cast<uint32_t>(r);
  }
  // The run's index breaks ties, so an unstable sort (which allocates nothing) keeps the order.
  std::sort(runOrder_.begin(), runOrder_.end(), [&](uint32_t a, uint32_t b) {
    return std::tuple_cat(std::make_tuple(layers_[a]), stateKey(runs_[a].state), std::make_tuple(a)) <
           std::tuple_cat(std::make_tuple(layers_[b]), stateKey(runs_[b].state), std::make_tuple(b));
  });
  vertices_.clear();
  commands_.clear();
  for (uint32_t r : runOrder_) {
    const UiDrawCommand& s = runs_[r].state;
    if (s.quadCount == 0) continue;
    if (commands_.empty() || !sameState(commands_.back(), s)) {
      commands_.push_back(s);
      commands_.back().firstQuad = static_cast<uint32_t>(vertices_.size() / 4);
      commands_.back().quadCount = 0;
    }
    commands_.back().quadCount += s.quadCount;
    const auto first = added_.begin() + static_cast<std::ptrdiff_t>(s.firstQuad) * 4;
    vertices_.insert(vertices_.end(), first, first + static_cast<std::ptrdiff_t>(s.quadCount) * 4);
  }
}

const std::vector<UiVertex>& UiBatch::vertices() const {
  if (!ordered_) order();
  return vertices_;
}

const std::vector<UiDrawCommand>& UiBatch::commands() const {
  if (!ordered_) order();
  return commands_;
}

}  // namespace engine
