#pragma once
// The vertices of one UI frame: rounded boxes, rings, triangles and stars drawn by signed-distance
// fragment shaders, glyphs from the font atlas, flat rectangles and textured quads. Each shape
// kind has a shader of its own, so a pixel pays only for the shape it lies in.
//
// Quads are added in drawing order. Draw commands group them by kind, texture and clip; a quad
// moves into an earlier command of its kind only past quads it does not overlap, so what is
// drawn over what stays as added while a frame needs a handful of draws, not one per change.
//
// Coordinates are screen pixels, origin bottom-left. The buffers keep their capacity from frame
// to frame: a steady frame allocates nothing. Building needs no GL (ui_renderer submits it).
#include <cstdint>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/screen_turn.h"
#include "engine/math/types.h"

namespace engine {

// Solid: a flat colour filling whole pixels (a rectangle on pixel edges, the inside of a large box).
// Opaque: the same without transparency, drawn without blending. A covered frame's first quad is
// the cover (see cover()).
enum class UiShape : uint8_t { Glyph, Box, Ring, Triangle, Star, Texture, Solid, Opaque };
constexpr int kUiShapeCount = 8;

struct UiVertex {
  float x, y;
  // Glyphs and textures: texture coordinates. Shapes: the position in the shape's own frame
  // (pixels from its centre, before rotation), which the shader measures distances in.
  float u, v;
  uint32_t color;  // RGBA, 8 bits each, red in the lowest byte
  float p0, p1, p2, p3;  // per-shape parameters (see ui_shaders.cpp)
};

struct UiDrawCommand {
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
  UiShape kind = UiShape::Glyph;
  unsigned texture = 0;  // Texture quads: the GL texture of a RawImage
  bool clipped = false;
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  // scissor box, pixels
};

class UiBatch {
 public:
  void begin(int width, int height);

  // A rectangle with rounded corners (radius in pixels); with a stroke, only an outline of that
  // thickness inside the edge.
  void box(const Rect& px, Color c, float radius = 0.0f, float stroke = 0.0f);
  // A box turned by `radians` about its centre.
  void rotatedBox(Vec2 centre, Vec2 halfSize, float radians, Color c, float radius = 0.0f, float stroke = 0.0f);
  // A bar with round ends from a to b.
  void capsule(Vec2 a, Vec2 b, float thickness, Color c);
  void disc(Vec2 centre, float radius, Color c);
  // A ring of this mid radius and thickness; with a cut, the part below centre.y + cutY is dropped.
  void ring(Vec2 centre, float radius, float thickness, Color c, float cutY = -1e9f);
  // An isosceles triangle, apex up before turning by `radians` (counter-clockwise).
  void triangle(Vec2 centre, Vec2 halfSize, float radians, Color c);
  // A five-pointed star of this outer radius; inner: the inner radius over the outer.
  void star(Vec2 centre, float radius, Color c, float inner = 0.45f);
  // A glyph cell of the font atlas. fieldPerPixel: how much the distance field changes across
  // one screen pixel (sets the edge's anti-aliasing); dilate thickens (in field units, 0.5 = the
  // whole padding) and soft blurs, for shadows.
  void glyph(const Rect& px, float u0, float v0, float u1, float v1, Color c, float fieldPerPixel,
             float dilate = 0.0f, float soft = 0.0f);
  // A texture; uv: x, y, width, height in texture coordinates.
  void image(const Rect& px, unsigned texture, Vec4 uv, Color c);
  // Paints the whole screen with an opaque colour: what was added before can no longer be seen
  // and is dropped.
  void cover(Color fill);
  // Whether the frame starts with cover(): then the first quad of vertices() is the cover, over
  // the whole screen, and the first command begins with it.
  bool covered() const { return covered_; }

  // Later quads are turned by this (the turn of the rect they are drawn for), after their own
  // rotation; clips and the visibility test stay those of the unturned rects.
  void setTurn(const ScreenTurn& turn) { turn_ = turn; }

  // Later quads are clipped to the rect (intersected with the current clip) until popClip.
  void pushClip(const Rect& px);
  void popClip();
  // Whether anything of the rect survives the current clip and the screen.
  bool visible(const Rect& px) const;
  bool clipped() const { return !clips_.empty(); }

  // In drawing order, grouped into commands; worked out when first asked for after a change.
  const std::vector<UiVertex>& vertices() const;
  const std::vector<UiDrawCommand>& commands() const;
  uint32_t quadCount() const { return static_cast<uint32_t>(added_.size() / 4); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // Consecutive quads of one kind, texture and clip; bounds: what they can touch, in pixels.
  struct Run {
    UiDrawCommand state;
    Rect bounds;
  };

  void quad(const Vec2 (&corners)[4], const Vec2 (&local)[4], Color c, Vec4 params, UiShape kind, unsigned texture);
  // An axis-aligned quad over [lo, hi] in the shape's frame around centre.
  void alignedQuad(Vec2 centre, Vec2 lo, Vec2 hi, Color c, Vec4 params, UiShape kind);
  void shape(Vec2 centre, Vec2 half, float radians, Color c, Vec4 params, UiShape kind);
  void useState(UiShape kind, unsigned texture, const Rect& bounds);
  void order() const;
  bool quadsOverlap(const Run& a, const Run& b) const;

  std::vector<UiVertex> added_;
  std::vector<Rect> quadBounds_;  // per quad, clipped
  std::vector<Run> runs_;
  std::vector<Rect> clips_;
  ScreenTurn turn_;
  int width_ = 0, height_ = 0;
  bool covered_ = false;
  // What order() makes of runs_.
  mutable bool ordered_ = true;
  mutable std::vector<UiVertex> vertices_;
  mutable std::vector<UiDrawCommand> commands_;
  mutable std::vector<uint32_t> runOrder_;
  mutable std::vector<int> layers_;
};

// Component-wise product of two colours.
inline Color operator*(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color withAlpha(Color c, float a) { return Color{c.r, c.g, c.b, c.a * a}; }

}  // namespace engine
