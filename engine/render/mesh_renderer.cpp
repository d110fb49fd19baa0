/*
 * Registers MeshRenderer's fields under their content names, with a check on the mesh name, and
 * enters the renderer in the shared RenderScene while it is enabled.
 */
#include "engine/render/mesh_renderer.h"

#include <string>

#include "engine/core/type_registry.h"
#include "engine/render/render_scene.h"

namespace engine {

REDOUBT_COMPONENT(MeshRenderer) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("color", &MeshRenderer::color);
  t.field("tint", &MeshRenderer::tint);
  t.field("emission", &MeshRenderer::emission);
  t.field("unlit", &MeshRenderer::unlit);
  t.field("blend", &MeshRenderer::blend);
  t.field("castShadow", &MeshRenderer::castShadow);
  // The names differ because static is a C++ keyword.
  t.field("static", &MeshRenderer::isStatic);
  t.check([](const MeshRenderer& r, const CheckReporter& report) {
    // The message spells out the primitives by hand, so a new one must be added here too.
    if (!meshKindFromName(r.mesh)) {
      report("mesh", "unknown mesh \"" + r.mesh + "\" (box, sphere, cylinder, capsule, cone, plane, quad)");
    }
  });
}

void MeshRenderer::onEnable() { RenderScene::instance().add(*this); }
void MeshRenderer::onDisable() { RenderScene::instance().remove(*this); }

}  // namespace engine
