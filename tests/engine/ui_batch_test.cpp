// The UI batch without GL: quads regrouped into a few draws by shape kind never change what lies
// over what, and shapes draw over no more pixels than they need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/ui/ui_batch.h"

using namespace engine;

namespace {

// Each quad is told apart by its colour's red byte.
Color tag(int i) { return Color{static_cast<float>(i) / 255.0f, 0, 0, 1}; }
int tagOf(const UiVertex& v) { return static_cast<int>(v.color & 0xFF); }

// Where each tagged quad ends up in the drawn order, and the kind it is drawn with.
struct Drawn {
  std::map<int, size_t> position;
  std::map<int, UiShape> kind;
};

Drawn drawn(const UiBatch& b) {
  Drawn d;
  for (const UiDrawCommand& c : b.commands()) {
    for (uint32_t q = c.firstQuad; q < c.firstQuad + c.quadCount; ++q) {
      const int t = tagOf(b.vertices()[q * 4]);
      if (!d.position.count(t)) d.position[t] = q;
      d.kind[t] = c.kind;
    }
  }
  return d;
}

TEST(UiBatch, OverlappingShapesStayInOrderWhileOthersShareADraw) {
  UiBatch b;
  b.begin(1280, 720);
  // Three buttons (a small box under a label), a triangle over the second's label, a star alone.
  b.box(Rect{100, 100, 30, 20}, tag(1), 4);
  b.glyph(Rect{105, 105, 10, 10}, 0, 0, 1, 1, tag(2), 0.1f);
  b.box(Rect{300, 100, 30, 20}, tag(3), 4);
  b.glyph(Rect{305, 105, 10, 10}, 0, 0, 1, 1, tag(4), 0.1f);
  b.triangle(Vec2(310, 110), Vec2(8, 8), 0.0f, tag(5));
  b.box(Rect{500, 100, 30, 20}, tag(6), 4);
  b.glyph(Rect{505, 105, 10, 10}, 0, 0, 1, 1, tag(7), 0.1f);
  b.star(Vec2(700, 400), 20, tag(8));
  // A box over everything drawn so far.
  b.box(Rect{0, 0, 1280, 720}, withAlpha(tag(9), 0.5f));

  const Drawn d = drawn(b);
  for (auto [under, over] : {std::pair{1, 2}, {3, 4}, {4, 5}, {3, 5}, {6, 7}, {1, 9}, {5, 9}, {7, 9}, {8, 9}}) {
    EXPECT_LT(d.position.at(under), d.position.at(over)) << under << " under " << over;
  }
  // Boxes, labels, the triangle, the star and the cover: five draws for nine quads.
  EXPECT_EQ(b.commands().size(), 5u);
  EXPECT_EQ(d.kind.at(9), UiShape::Solid) << "a full-screen panel pays for no edge";
}

// Quads of one box's pieces, as rects in pixels, with their kinds.
std::vector<std::pair<Rect, UiShape>> pieces(const UiBatch& b) {
  std::vector<std::pair<Rect, UiShape>> out;
  for (const UiDrawCommand& c : b.commands()) {
    for (uint32_t q = c.firstQuad; q < c.firstQuad + c.quadCount; ++q) {
      const UiVertex& lo = b.vertices()[q * 4];
      const UiVertex& hi = b.vertices()[q * 4 + 2];
      out.push_back({Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, c.kind});
    }
  }
  return out;
}

float area(const std::vector<std::pair<Rect, UiShape>>& p, UiShape kind) {
  float a = 0;
  for (const auto& [r, k] : p) a += k == kind ? r.width * r.height : 0.0f;
  return a;
}

// A quad as drawn, corners in order round it.
struct Polygon {
  int tag;
  Vec2 corner[4];
  float area() const {
    float a = 0;
    for (int i = 0; i < 4; ++i) a += corner[i].x * corner[(i + 1) % 4].y - corner[(i + 1) % 4].x * corner[i].y;
    return std::abs(a) * 0.5f;
  }
  // Inside or on the edge of the (convex) quad.
  bool holds(Vec2 p) const {
    bool below = false, above = false;
    for (int i = 0; i < 4; ++i) {
      const Vec2 e = corner[(i + 1) % 4] - corner[i], d = p - corner[i];
      const float c = e.x * d.y - e.y * d.x;
      below |= c < -1e-3f;
      above |= c > 1e-3f;
    }
    return !(below && above);
  }
};

std::vector<Polygon> polygons(const UiBatch& b) {
  std::vector<Polygon> out;
  for (size_t q = 0; q < b.vertices().size() / 4; ++q) {
    Polygon p{tagOf(b.vertices()[q * 4]), {}};
    for (int i = 0; i < 4; ++i) p.corner[i] = Vec2(b.vertices()[q * 4 + i].x, b.vertices()[q * 4 + i].y);
    out.push_back(p);
  }
  return out;
}

// Flat quads: blended, or opaque where their colour is.
float flatArea(const std::vector<std::pair<Rect, UiShape>>& p) { return area(p, UiShape::Solid) + area(p, UiShape::Opaque); }

TEST(UiBatch, ShapesCoverOnlyWhatTheyNeed) {
  UiBatch b;
  // A large rounded box: a flat inside and a rim of strips that tile the rest of its quad.
  b.begin(1280, 720);
  b.box(Rect{100.5f, 100.5f, 400, 200}, tag(1), 20);
  auto p = pieces(b);
  ASSERT_EQ(p.size(), 5u);
  // Its corners may reach into the rounded ones while a pixel inside their arcs.
  const float inset = 20.0f - 19.0f / std::sqrt(2.0f);
  EXPECT_NEAR(area(p, UiShape::Opaque), (400 - 2 * inset) * (200 - 2 * inset), 1.0f);
  EXPECT_FLOAT_EQ(flatArea(p) + area(p, UiShape::Box), 402.0f * 202.0f);

  // Long boxes (a button, a tall bar, one off whole pixels): a thinner rim along the long sides
  // than four strips of the corner's depth, the pieces still tiling the quad, and every corner of
  // the flat inside (the worst place, the distance being convex) at least half a pixel inside.
  struct Long {
    Rect px;
    float radius;
  };
  for (const Long& l : {Long{{100, 100, 300, 60}, 12}, Long{{50.5f, 40.25f, 48, 400}, 10},
                        Long{{600.3f, 300.7f, 220, 88}, 16}}) {
    SCOPED_TRACE(l.px.width);
    b.begin(1280, 720);
    b.box(l.px, tag(1), l.radius);
    p = pieces(b);
    const float inset = l.radius - (l.radius - 1) / std::sqrt(2.0f);
    const float fourStrips = (l.px.width + 2) * (l.px.height + 2) - (l.px.width - 2 * inset) * (l.px.height - 2 * inset);
    EXPECT_LT(area(p, UiShape::Box), fourStrips);
    EXPECT_NEAR(flatArea(p) + area(p, UiShape::Box), (l.px.width + 2) * (l.px.height + 2), 0.5f);
    const Vec2 half(l.px.width * 0.5f, l.px.height * 0.5f);
    for (const auto& [r, kind] : p) {
      if (kind == UiShape::Box) continue;
      for (const Vec2 c : {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y + r.height)}) {
        const Vec2 q = glm::abs(c - l.px.center()) - half + Vec2(l.radius);
        const float d = glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - l.radius;
        EXPECT_LE(d, -0.5f);
      }
    }
  }

  // An outline has nothing inside to draw.
  b.begin(1280, 720);
  b.box(Rect{100, 100, 400, 200}, tag(1), 20, 3);
  p = pieces(b);
  EXPECT_EQ(flatArea(p), 0.0f);
  EXPECT_LT(area(p, UiShape::Box), 402.0f * 202.0f * 0.3f);

  // A rectangle on whole pixels is flat and exactly its size (unblended where it is large and
  // without transparency); off them it keeps its soft edge.
  b.begin(1280, 720);
  b.box(Rect{10, 20, 30, 40}, tag(1));
  b.box(Rect{100.25f, 20, 10, 10}, tag(2));
  b.box(Rect{200, 20, 100, 50}, withAlpha(tag(3), 0.5f));
  b.box(Rect{400, 20, 100, 50}, tag(4));
  p = pieces(b);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_FLOAT_EQ(area(p, UiShape::Solid), 30.0f * 40.0f + 100.0f * 50.0f);
  EXPECT_FLOAT_EQ(area(p, UiShape::Box), 12.0f * 12.0f);
  EXPECT_FLOAT_EQ(area(p, UiShape::Opaque), 100.0f * 50.0f);

  // A large disc and a whole ring with a large hole: their quads hold every pixel centre the
  // shape reaches, the disc's an octagon round it and the ring's a band of little more than it.
  b.begin(1280, 720);
  b.disc(Vec2(200.3f, 200.6f), 50, tag(1));
  b.ring(Vec2(500.5f, 200.2f), 60, 10, tag(2));
  b.ring(Vec2(800, 200), 40, 30, tag(3));
  const std::vector<Polygon> quads = polygons(b);
  struct Round {
    int tag;
    Vec2 centre;
    float inner, outer;  // what the shape covers at all: anti-aliased half a pixel beyond its edge
    float maxArea;
  };
  const float octagon = 8 * std::tan(3.14159265f / 8);
  for (const Round& r : {Round{1, {200.3f, 200.6f}, 0, 50.5f, octagon * 51 * 51 + 1},
                         Round{2, {500.5f, 200.2f}, 54.5f, 65.5f, 1.1f * 3.14159265f * (66 * 66 - 54 * 54)},
                         Round{3, {800, 200}, 24.5f, 55.5f, 1.1f * 3.14159265f * (56 * 56 - 24 * 24)}}) {
    SCOPED_TRACE(r.tag);
    float total = 0;
    for (const Polygon& q : quads) total += q.tag == r.tag ? q.area() : 0.0f;
    EXPECT_LT(total, r.maxArea);
    int missed = 0;
    for (float y = -70.5f; y < 70; y += 1) {
      for (float x = -70.5f; x < 70; x += 1) {
        const Vec2 p = r.centre + Vec2(x, y);
        const float d = glm::length(Vec2(x, y));
        if (d <= r.inner || d >= r.outer) continue;
        const bool held = std::any_of(quads.begin(), quads.end(), [&](const Polygon& q) { return q.tag == r.tag && q.holds(p); });
        missed += held ? 0 : 1;
      }
    }
    EXPECT_EQ(missed, 0);
  }
  // A whole ring is drawn as a round box's outline, and so shares the boxes' draws.
  EXPECT_EQ(drawn(b).kind.at(2), UiShape::Box);

  // A ring cut at its centre and a star: quads no larger than the shapes plus a pixel.
  b.begin(1280, 720);
  b.ring(Vec2(200, 200), 50, 10, tag(1), 0.0f);
  b.star(Vec2(600, 200), 50, tag(2));
  p = pieces(b);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FLOAT_EQ(p[0].first.y, 199.0f);
  EXPECT_FLOAT_EQ(p[0].first.height, 57.0f);
  EXPECT_NEAR(p[1].first.width, 2 * 47.55f + 2, 0.01f);
  EXPECT_NEAR(p[1].first.height, 50 + 40.45f + 2, 0.01f);
}

}  // namespace
