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
  // Types register before main: one look per kind settles it for the run.
  static Resolved table[4];
  static bool done = false;
  if (!done) {
    done = true;
    for (int i = 0; i < 4; ++i) {
      table[i].type = engine::TypeRegistry::instance().find(kOperations[i].type);
      if (table[i].type) table[i].method = table[i].type->method(kOperations[i].method);
    }
  }
  return table[static_cast<int>(kind)];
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
