#include "game/weapons/player_link.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace PlayerLink {
namespace {

struct Link {
  const engine::TypeInfo* type = nullptr;
  const engine::FieldInfo* state = nullptr;
  const engine::FieldInfo* runCounter = nullptr;
  const engine::MethodInfo* setState = nullptr;
  engine::Ref<engine::Component> manager;
  engine::Ref<engine::Camera> camera;
  bool resolved = false;
};

Link& link() {
  static Link l;
  if (!l.resolved) {
    // Registration happens before main, so one look at the registry settles it for the run.
    l.resolved = true;
    l.type = engine::TypeRegistry::instance().find("CameraManager");
    if (l.type) {
      l.state = l.type->field("m_PlayerState");
      l.runCounter = l.type->field("m_RunAnimCounter");
      l.setState = l.type->method("SetPlayerState");
    }
  }
  return l;
}

engine::Component* Manager() {
  Link& l = link();
  if (!l.type) return nullptr;
  if (!l.manager.alive()) {
    engine::World* w = engine::World::current();
    l.manager = engine::Ref<engine::Component>(w ? w->findFirst(*l.type, true) : nullptr);
    l.camera = engine::Ref<engine::Camera>();
  }
  return l.manager.get();
}

}  // namespace

bool IsState(PlayerState s) {
  engine::Component* m = Manager();
  if (!m || !link().state) return s == PlayerState::IDLE;
  auto v = engine::valueAsInt(link().state->get(*m));
  return v && *v == static_cast<int>(s);
}

void ResetRunAnimCounter() {
  if (engine::Component* m = Manager()) {
    if (link().runCounter) link().runCounter->set(*m, engine::Value(0.0f));
  }
}

void SetPlayerState(PlayerState s) {
  if (engine::Component* m = Manager()) {
    if (link().setState) link().setState->call(*m, engine::Value(static_cast<int>(s)));
  }
}

engine::Camera* PlayerCameraComponent() {
  // The player camera is the camera of the rig that carries the camera manager; without one,
  // the main camera.
  engine::Component* m = Manager();
  if (!m) return engine::Camera::main();
  Link& l = link();
  if (!l.camera.alive()) {
    l.camera = engine::Ref<engine::Camera>(m->object().getComponentInChildren<engine::Camera>(true));
  }
  return l.camera.get();
}

engine::SceneObject* PlayerCamera() {
  engine::Camera* c = PlayerCameraComponent();
  return c ? &c->object() : nullptr;
}

}  // namespace PlayerLink
