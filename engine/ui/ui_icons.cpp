/*
 * Draws each icon as a handful of batch primitives in pixel coordinates, chosen by comparing the
 * name with a chain of literals in drawIcon. Simple shapes are drawn right there and larger ones
 * by a helper. Most coordinates are fractions of a Square's half side, so these shapes scale with
 * the rectangle; guns are tables of parts that are measured first and then fitted. No state is
 * kept between calls, but the order within an icon matters, since details are laid over the base
 * drawn before them.
 */
#include "engine/ui/ui_icons.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ui/ui_batch.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Alpha is left alone, so detail fades with the rest of the icon. Nothing is clamped: a factor of
// 1.15 takes a channel of 1 to 1.15.
Color shade(Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

// A square of side `size` centred in the rect; points in [-1, 1] map onto it.
struct Square {
  Vec2 centre;
  float half;
  Vec2 at(float x, float y) const { return centre + Vec2(x, y) * half; }
  float len(float v) const { return v * half; }
};

// The shorter side decides: a 100 x 40 rect gives half = 20, so at(0.5, 0) lies 10 pixels right of
// the centre.
Square squareIn(const Rect& r) { return Square{r.center(), std::min(r.width, r.height) * 0.5f}; }

// Both strokes end in the same tip point, which keeps the joint closed. The tip sits 0.12 above y
// and the outer ends 0.3 below it.
void chevronUp(UiBatch& b, const Square& s, float y, float thickness, Color c) {
  const Vec2 left = s.at(-0.72f, y - 0.3f), tip = s.at(0.0f, y + 0.12f), right = s.at(0.72f, y - 0.3f);
  b.capsule(left, tip, s.len(thickness), c);
  b.capsule(tip, right, s.len(thickness), c);
}

// The angle runs counter-clockwise from +x. The triangle's apex starts at +y, hence the quarter
// turn taken off: for radians = 0 it is turned by -90 degrees and points right.
void arrow(UiBatch& b, const Square& s, float radians, Color c) {
  const Vec2 dir(std::cos(radians), std::sin(radians));
  b.capsule(s.centre - dir * s.len(0.72f), s.centre + dir * s.len(0.15f), s.len(0.24f), c);
  // The head: a triangle whose apex points along dir (its apex is +y before turning).
  b.triangle(s.centre + dir * s.len(0.42f), Vec2(s.len(0.5f), s.len(0.38f)), radians - kPi / 2, c);
}

void coin(UiBatch& b, Vec2 centre, float r, Color c) {
  b.disc(centre, r, shade(c, 0.72f));
  b.disc(centre, r * 0.84f, c);
  b.ring(centre, r * 0.6f, r * 0.09f, shade(c, 0.78f));
  b.capsule(centre + Vec2(-r * 0.18f, r * 0.42f), centre + Vec2(r * 0.3f, r * 0.1f), r * 0.14f, shade(c, 1.15f));
}

void rank(UiBatch& b, const Square& s, int chevrons, bool star, Color c) {
  // Stacked from the top down; a star leaves the upper part of the square to itself.
  const float middle = star ? -0.2f : 0.0f;
  const float spacing = star ? 0.34f : 0.42f;
  for (int i = 0; i < chevrons; ++i) {
    // Centres the stack on `middle`, with i = 0 on top. Three chevrons with a star get y = 0.14,
    // -0.2 and -0.54; two without get 0.21 and -0.21.
    chevronUp(b, s, middle + spacing * (static_cast<float>(chevrons - 1) * 0.5f - static_cast<float>(i)), 0.2f, c);
  }
  if (star) b.star(s.at(0.0f, 0.66f), s.len(0.3f), c);
}

// A gun silhouette part: a rounded box in a 100 x 40 box (origin lower-left), turned by
// `degrees`; `tone` darkens detail parts.
struct Part {
  // Centre, half extents, turn, corner radius and brightness factor. The first pistol part, {52,
  // 28, 30, 6}, covers x 22 to 82 and y 22 to 34. Within a table, later parts are drawn over
  // earlier ones.
  float cx, cy, hw, hh, degrees, radius, tone;
};

constexpr Part kPistol[] = {
    {52, 28, 30, 6, 0, 1.5f, 1}, {50, 20.5f, 24, 3, 0, 1, 0.8f}, {31, 10, 6.5f, 12, -14, 2, 1},
    {43, 16, 4, 3, 0, 1.5f, 0.7f}, {80, 34.5f, 1.5f, 1.5f, 0, 0.5f, 1},
};
constexpr Part kSubmachineGun[] = {
    {48, 24, 24, 7, 0, 2, 1}, {80, 25.5f, 10, 3, 0, 1, 0.85f}, {94, 25.5f, 5, 1.6f, 0, 0.5f, 1},
    {36, 11, 4.5f, 9, -14, 1.5f, 1}, {56, 8, 3.5f, 12, 4, 1, 0.75f}, {14, 25, 11, 2.2f, 0, 1, 0.85f},
    {4, 22, 2.2f, 6, 0, 1, 0.85f}, {44, 33, 6, 1.6f, 0, 0.8f, 1},
};
constexpr Part kRifle[] = {
    {42, 24, 20, 6, 0, 1.5f, 1}, {72, 25, 11, 4.5f, 0, 1.5f, 0.85f}, {91, 25.5f, 8, 1.5f, 0, 0.5f, 1},
    {11, 22, 11, 6, -4, 2, 1}, {34, 11, 4.2f, 9, -16, 1.5f, 1}, {52, 9, 4.5f, 10, 14, 1.5f, 0.75f},
    {44, 32.5f, 9, 2, 0, 0.8f, 0.85f}, {79, 31, 1.2f, 2.5f, 0, 0.5f, 1},
};
// The part at (12, 20) is turned and reaches about x = -1.8, outside the nominal box. The fit in
// gun uses measured bounds, so the box is only a drawing aid.
constexpr Part kShotgun[] = {
    {62, 27.5f, 36, 2.6f, 0, 1, 1}, {66, 21.5f, 14, 3.2f, 0, 1.5f, 0.75f}, {34, 24, 11, 6, 0, 1.5f, 1},
    {12, 20, 13, 6.5f, -8, 2, 1}, {30, 12, 4, 7, -18, 1.5f, 0.85f},
};
// The last two parts share a centre and turn 20 degrees each way, so they cross there.
constexpr Part kSniper[] = {
    {72, 24.5f, 26, 1.6f, 0, 0.6f, 1}, {40, 23, 15, 5, 0, 1.5f, 1}, {42, 33, 14, 3.2f, 0, 1.5f, 0.8f},
    {28, 33, 2.5f, 4, 0, 1, 0.8f}, {56, 33, 2.5f, 4, 0, 1, 0.8f}, {13, 21, 12, 7, -3, 2.5f, 1},
    {32, 12, 4, 8, -16, 1.5f, 1}, {47, 15, 3, 4, 0, 1, 0.7f}, {64, 15, 1, 7, 20, 0.5f, 0.8f},
    {64, 15, 1, 7, -20, 0.5f, 0.8f},
};
constexpr Part kLauncher[] = {
    {50, 26, 44, 6, 0, 2, 1}, {92, 26, 5, 7.5f, 0, 1.5f, 0.8f}, {8, 26, 4, 7.5f, 0, 1.5f, 0.8f},
    {40, 13, 4, 7, -10, 1.5f, 1}, {58, 14, 3.5f, 6, -10, 1.5f, 0.85f}, {46, 35, 5, 3, 0, 1, 0.8f},
};

struct Gun {
  const Part* parts;
  int count;
};
// The position here is the N of gun-N, so reordering entries changes what existing names show, and
// adding one changes where N wraps.
constexpr Gun kGuns[] = {
    {kPistol, static_cast<int>(std::size(kPistol))},   {kSubmachineGun, static_cast<int>(std::size(kSubmachineGun))},
    {kRifle, static_cast<int>(std::size(kRifle))},     {kShotgun, static_cast<int>(std::size(kShotgun))},
    {kSniper, static_cast<int>(std::size(kSniper))},   {kLauncher, static_cast<int>(std::size(kLauncher))},
};

void gun(UiBatch& b, int n, const Rect& r, Color c) {
  // n must not be negative, because the remainder would be negative too and the cast would make it
  // a huge index; drawIcon rejects such numbers. With six entries, 7 picks index 1.
  const Gun& g = kGuns[static_cast<size_t>(n % static_cast<int>(std::size(kGuns)))];
  // Fit the parts' turned corners, centred, so every silhouette fills the rectangle alike.
  Vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < g.count; ++i) {
    const Part& p = g.parts[i];
    const float a = p.degrees * kPi / 180.0f;
    // Half extents of the upright box around the turned part. The pistol's 6.5 x 12 part at -14
    // degrees gives about 9.2 x 13.2.
    const Vec2 ex(std::abs(std::cos(a)) * p.hw + std::abs(std::sin(a)) * p.hh,
                  std::abs(std::sin(a)) * p.hw + std::abs(std::cos(a)) * p.hh);
    lo = glm::min(lo, Vec2(p.cx, p.cy) - ex);
    hi = glm::max(hi, Vec2(p.cx, p.cy) + ex);
  }
  const Vec2 size = hi - lo;
  // The smaller ratio keeps the proportions and stays inside on both axes. The pistol measures
  // about 60.2 x 39.2, so in a 200 x 80 rect the height decides: about 2.04 pixels per unit.
  const float unit = std::min(r.width / size.x, r.height / size.y);
  // Where the parts' (0, 0) lands, chosen so that the middle of the measured bounds falls on the
  // rect's centre.
  const Vec2 origin = r.center() - (lo + size * 0.5f) * unit;
  for (int i = 0; i < g.count; ++i) {
    const Part& p = g.parts[i];
    b.rotatedBox(origin + Vec2(p.cx, p.cy) * unit, Vec2(p.hw, p.hh) * unit, p.degrees * kPi / 180.0f, shade(c, p.tone),
                 p.radius * unit);
  }
}

void gear(UiBatch& b, const Square& s, Color c) {
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    // Each tooth is turned by its own angle, so its 0.2 half extent points outwards and it spans
    // 0.56 to 0.96 of the half side.
    b.rotatedBox(s.centre + Vec2(std::cos(a), std::sin(a)) * s.len(0.76f), Vec2(s.len(0.2f), s.len(0.17f)), a, c,
                 s.len(0.05f));
  }
  b.ring(s.centre, s.len(0.5f), s.len(0.36f), c);
}

void lock(UiBatch& b, const Square& s, Color c) {
  b.ring(s.at(0.0f, 0.22f), s.len(0.4f), s.len(0.17f), c, 0.0f);
  b.capsule(s.at(-0.4f, 0.22f), s.at(-0.4f, 0.0f), s.len(0.17f), c);
  b.capsule(s.at(0.4f, 0.22f), s.at(0.4f, 0.0f), s.len(0.17f), c);
  // The body's top edge is at y = 0.08, above the lower ends of the two legs at 0, so no gap shows
  // between them.
  b.box(Rect{s.at(-0.72f, -0.92f).x, s.at(-0.72f, -0.92f).y, s.len(1.44f), s.len(1.0f)}, c, s.len(0.16f));
  const Color hole = shade(c, 0.4f);
  b.disc(s.at(0.0f, -0.36f), s.len(0.13f), hole);
  b.capsule(s.at(0.0f, -0.4f), s.at(0.0f, -0.64f), s.len(0.1f), hole);
}

}  // namespace

bool drawIcon(UiBatch& b, std::string_view name, const Rect& px, Color c) {
  const Square s = squareIn(px);
  if (name == "tile") b.box(px, c, std::min(px.width, px.height) * 0.18f);
  else if (name == "tile-selected") {
    // The tile with a bright rim: the chosen one of a row.
    const float radius = std::min(px.width, px.height) * 0.18f;
    b.box(px, c, radius);
    // The rim keeps its own colour but takes c's alpha. Its width is 5% of the shorter side, at
    // least 3 pixels: the minimum holds up to 60 pixels, and a 100 pixel tile gets 5.
    b.box(px, Color{1.0f, 0.86f, 0.4f, c.a}, radius, std::max(3.0f, std::min(px.width, px.height) * 0.05f));
  } else if (name == "circle") b.disc(s.centre, s.half, c);
  else if (name == "dot") b.disc(s.centre, s.len(0.35f), c);
  else if (name == "ring") b.ring(s.centre, s.len(0.88f), s.len(0.24f), c);
  else if (name == "crosshair-bar") b.box(px, c, std::min(px.width, px.height) * 0.5f);
  else if (name == "crosshair") {
    for (int i = 0; i < 4; ++i) {
      const Vec2 d(std::cos(static_cast<float>(i) * kPi / 2), std::sin(static_cast<float>(i) * kPi / 2));
      b.capsule(s.centre + d * s.len(0.3f), s.centre + d * s.len(0.92f), s.len(0.12f), c);
    }
    b.disc(s.centre, s.len(0.07f), c);
  } else if (name == "arrow") arrow(b, s, 0.0f, c);
  else if (name == "arrow-left") arrow(b, s, kPi, c);
  else if (name == "arrow-up") arrow(b, s, kPi / 2, c);
  else if (name == "arrow-down") arrow(b, s, -kPi / 2, c);
  else if (name == "chevron-left" || name == "chevron-right") {
    // Mirrors one shape: x = 1 puts the elbow at -0.3, pointing left, and x = -1 puts it at 0.3.
    const float x = name == "chevron-left" ? 1.0f : -1.0f;
    b.capsule(s.at(0.3f * x, 0.62f), s.at(-0.3f * x, 0.0f), s.len(0.24f), c);
    b.capsule(s.at(-0.3f * x, 0.0f), s.at(0.3f * x, -0.62f), s.len(0.24f), c);
  } else if (name == "play") b.triangle(s.at(0.12f, 0.0f), Vec2(s.len(0.78f), s.len(0.7f)), -kPi / 2, c);
  else if (name == "pause") {
    b.rotatedBox(s.at(-0.36f, 0.0f), Vec2(s.len(0.17f), s.len(0.75f)), 0.0f, c, s.len(0.06f));
    b.rotatedBox(s.at(0.36f, 0.0f), Vec2(s.len(0.17f), s.len(0.75f)), 0.0f, c, s.len(0.06f));
  } else if (name == "close") {
    b.capsule(s.at(-0.62f, -0.62f), s.at(0.62f, 0.62f), s.len(0.24f), c);
    b.capsule(s.at(-0.62f, 0.62f), s.at(0.62f, -0.62f), s.len(0.24f), c);
  } else if (name == "check") {
    b.capsule(s.at(-0.68f, 0.02f), s.at(-0.2f, -0.48f), s.len(0.24f), c);
    b.capsule(s.at(-0.2f, -0.48f), s.at(0.72f, 0.55f), s.len(0.24f), c);
  } else if (name == "plus" || name == "minus") {
    b.capsule(s.at(-0.7f, 0.0f), s.at(0.7f, 0.0f), s.len(0.26f), c);
    if (name == "plus") b.capsule(s.at(0.0f, -0.7f), s.at(0.0f, 0.7f), s.len(0.26f), c);
  } else if (name == "star") b.star(s.at(0.0f, -0.05f), s.half, c);
  else if (name == "gear") gear(b, s, c);
  else if (name == "lock") lock(b, s, c);
  else if (name == "coin") coin(b, s.centre, s.half, c);
  else if (name == "coins") {
    coin(b, s.at(-0.38f, -0.34f), s.len(0.58f), c);
    coin(b, s.at(0.36f, -0.3f), s.len(0.58f), c);
    coin(b, s.at(0.0f, 0.34f), s.len(0.58f), c);
  } else if (name == "rank-private") rank(b, s, 1, false, c);
  else if (name == "rank-sergeant") rank(b, s, 2, false, c);
  else if (name == "rank-captain") rank(b, s, 3, true, c);
  else if (name.substr(0, 4) == "gun-") {
    int n = 0;
    const auto digits = name.substr(4);
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest of the name must be a number that fits an int: "gun-", "gun-2x" and "gun--1"
    // all return false before anything is drawn.
    if (err != std::errc() || end != digits.data() + digits.size() || n < 0) return false;
    gun(b, n, px, c);
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
