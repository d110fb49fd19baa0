#pragma once
// Draws a primitive mesh at its object's world transform (scale included) in the renderer's
// material. Models are trees of objects, each part with its own MeshRenderer.
//
// How it is drawn follows from its fields, re-read every frame:
//   - blend Opaque, not static: instanced with every other opaque renderer of the same mesh
//     on the same layer (one draw for all of them);
//   - blend Opaque, static: merged with the other static renderers under the same root into
//     one vertex buffer, built at the first draw and rebuilt when one of them changes or
//     leaves (so a static part that moves every frame is slow: do not mark it static);
//   - blend Alpha or Additive: drawn after the opaque ones, sorted back to front.
// A disabled renderer, or one on an inactive object, is not drawn. A negative scale shows
// the inside of an instanced mesh (its faces turn around); mirror only static parts.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/enabled_list.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class RenderScene;

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";        // a primitive by name (see primitive_mesh.h)
  Color color{1, 1, 1, 1};         // "_Color"
  Color tint{1, 1, 1, 1};          // "_TintColor"
  Color emission{0, 0, 0, 1};      // "_EmissionColor" (rgb added after lighting)
  bool unlit = false;              // colour as is, no light (fog still applies)
  BlendMode blend = BlendMode::Opaque;
  bool castShadow = false;         // a soft blob on the ground below
  bool isStatic = false;           // content: "static"

  // Named colours of the material (see material.h): "_Color", "_TintColor", "_EmissionColor",
  // or any other name to keep a colour that is not drawn.
  void setColor(std::string_view name, const Color& c) { colors().set(name, c); }
  Color getColor(std::string_view name) const { return colors().get(name); }
  bool hasColor(std::string_view name) const { return colors().has(name); }

  // The colour the mesh is drawn with: color times tint.
  Color drawnColor() const { return color * tint; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderScene;

  MaterialColors colors() const {
    auto* self = const_cast<MeshRenderer*>(this);
    return MaterialColors{&self->color, &self->tint, &self->emission, &self->otherColors_};
  }

  // Where the render scene keeps this renderer, and what it last saw of it. A copy of the
  // component starts unplaced.
  struct Placement {
    int pass = 0;       // RenderScene::Pass
    int bucket = -1;    // instance group or static batch
    int slot = -1;      // position inside the bucket (or in the transparent list)
    int caster = -1;    // position in the shadow caster list
    int layer = 0;
    bool unlit = false;
    MeshKind meshKind = MeshKind::Box;
    MeshDetail detail = MeshDetail::Full;
    Vec3 center{0.0f};     // world centre of the mesh's bounds, metres
    float radius = 0.0f;   // world radius of the bounds
    uint32_t poseVersion = 0;
    Color color, emission;
    std::string meshName;       // `mesh` as last resolved
    std::optional<MeshKind> resolved;
    SceneObject* root = nullptr;  // static renderers: the root they are merged under
    Placement() = default;
    Placement(const Placement&) {}
    Placement& operator=(const Placement&) { return *this; }
  };
  ListIndex listIndex_;
  Placement placed_;
  ColorProperties otherColors_;
};

}  // namespace engine
