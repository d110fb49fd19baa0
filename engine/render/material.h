#pragma once
// What a renderer's material is made of: how it blends, and its colours by name.
//
// Renderers (MeshRenderer, ParticleEmitter) keep the drawn colours as plain fields so content
// can set them; code reaches the same colours by the names shaders are known by:
//   "_Color"          the main colour (the `color` field)
//   "_TintColor"      multiplies the main colour (the `tint` field; flashes fade through it)
//   "_EmissionColor"  added after lighting (the `emission` field; mesh renderers only)
// Any other name is kept and read back but not drawn.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/field_traits_fwd.h"
#include "engine/math/types.h"

namespace engine {

// Opaque draws first with depth writes; Alpha and Additive draw after, sorted back to front,
// without depth writes. Additive adds its colour times its alpha (flashes, fire).
enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

template <>
std::span<const char* const> enumNames<BlendMode>();

inline Color operator*(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Colours by name beyond the drawn ones. Setting a new name allocates once; later sets of
// that name do not.
class ColorProperties {
 public:
  void set(std::string_view name, const Color& c);
  // Null when the name was never set.
  const Color* find(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, Color>> entries_;
};

// The drawn colour fields of one renderer, reached by their shader names.
struct MaterialColors {
  Color* color = nullptr;
  Color* tint = nullptr;
  Color* emission = nullptr;  // null where the renderer has none
  ColorProperties* others = nullptr;

  void set(std::string_view name, const Color& c) const;
  // The named colour, or `fallback` when the material has no colour of that name.
  Color get(std::string_view name, const Color& fallback = Color{0, 0, 0, 0}) const;
  bool has(std::string_view name) const;

 private:
  Color* slot(std::string_view name) const;
};

}  // namespace engine
