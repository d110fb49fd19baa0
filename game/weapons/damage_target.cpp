#include "game/weapons/damage_target.h"

#include "engine/core/type_registry.h"

namespace {

struct Operation {
  const char* type;
  const char* method;
};

constexpr Operation kOperations[] = {
    {"Enemy", "ApplyDamageMyEnemy"},
    {"Tank", "ApplyDamageTank"},
    {"Bomber", "ApplyDamageBomber"},
    {"Jeep", "ApplyDamageJeep"},
};

struct Resolved {
  const engine::TypeInfo* type = nullptr;
  const engine::MethodInfo* method = nullptr;
};

const Resolved& resolved(DamageKind kind) {
  // Found once and kept; a kind not registered yet is looked for again (a map lookup, no heap).
  static Resolved table[4];
  int i = static_cast<int>(kind);
  Resolved& r = table[i];
  if (!r.method) {
    r.type = engine::TypeRegistry::instance().find(kOperations[i].type);
    r.method = r.type ? r.type->method(kOperations[i].method) : nullptr;
  }
  return r;
}

}  // namespace

bool ApplyDamageTo(engine::SceneObject* hitObject, DamageKind kind, float amount) {
  const Resolved& r = resolved(kind);
  if (!r.type || !r.method) return false;
  for (engine::SceneObject* o = hitObject; o; o = o->parent()) {
    for (engine::Component* c : o->components()) {
      if (c->alive() && &c->type() == r.type) {
        r.method->call(*c, engine::Value(amount));
        return true;
      }
    }
  }
  return false;
}
