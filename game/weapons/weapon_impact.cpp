// A shot's mark where the aiming ray hit, chosen by the tag of the hit object, and the damage
// to the hostile that owns it; the crosshair flashes red on a damaging hit.
#include "engine/core/tags.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/ui/image.h"
#include "game/core/battle_state.h"
#include "game/hud/ui_manager.h"
#include "game/weapons/damage_target.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

namespace {

enum class Mark { Metal, Concrete, Wood, Dirt, Glass, Enemy };

struct TagRule {
  const char* tag;
  Mark mark;
  bool damages;
  HostileFamily family;
};

// In the order the tags are compared; the first match decides, no match gives metal.
constexpr TagRule kRules[] = {
    {"Metal", Mark::Metal, false, HostileFamily::Soldier},
    {"Concrete", Mark::Concrete, false, HostileFamily::Soldier},
    {"Wood", Mark::Wood, false, HostileFamily::Soldier},
    {"Dirt", Mark::Dirt, false, HostileFamily::Soldier},
    {"Glass", Mark::Glass, false, HostileFamily::Soldier},
    {"Flesh", Mark::Enemy, true, HostileFamily::Soldier},
    {"Tank", Mark::Metal, true, HostileFamily::Tank},
    {"Jet", Mark::Metal, true, HostileFamily::Aircraft},
    {"Jeep", Mark::Metal, true, HostileFamily::Jeep},
};
constexpr int kRuleCount = static_cast<int>(sizeof(kRules) / sizeof(kRules[0]));

const TagRule* RuleFor(engine::TagId tag) {
  static engine::TagId ids[kRuleCount];
  static bool interned = false;
  if (!interned) {
    interned = true;
    for (int i = 0; i < kRuleCount; ++i) ids[i] = engine::tagId(kRules[i].tag);
  }
  for (int i = 0; i < kRuleCount; ++i) {
    if (ids[i] == tag) return &kRules[i];
  }
  return nullptr;
}

const engine::TemplateRef* TemplateFor(const WeaponManager& wm, Mark m) {
  switch (m) {
    case Mark::Metal: return &wm.m_BulletHitMetal;
    case Mark::Concrete: return &wm.m_BulletHitConcrete;
    case Mark::Wood: return &wm.m_BulletHitWood;
    case Mark::Dirt: return &wm.m_BulletHitDirt;
    case Mark::Glass: return &wm.m_BulletHitGlass;
    case Mark::Enemy: return &wm.m_BulletHitEnemy;
  }
  return nullptr;
}

void PaintCrossHair(const engine::Color& c) {
  UIManager* ui = UIManager::Instance();
  engine::SceneObject* cross = ui ? ui->m_CrossHair.get() : nullptr;
  if (!cross) return;
  for (engine::SceneObject* piece : cross->children()) {
    if (engine::Image* img = piece->getComponent<engine::Image>()) img->color = c;
  }
}

}  // namespace

void Weapon::CreatBulletImpact() {
  engine::SceneObject* hitObject = m_Target.hit.object.get();
  if (!m_Target.m_IsTargetAvailable || !hitObject) return;
  const TagRule* rule = RuleFor(hitObject->tag());
  Mark mark = rule ? rule->mark : Mark::Metal;
  // A damaging tag on an object without the hostile's component still gets its mark.
  if (rule && rule->damages && ApplyDamageTo(hitObject, rule->family, SelectedGun().Damage.u_Current)) {
    battle::recordHit();
    ChangeCroshairColorRed();
  }
  WeaponManager* wm = WeaponManager::Instance();
  const engine::TemplateRef* t = wm ? TemplateFor(*wm, mark) : nullptr;
  if (!t || !*t) return;
  const engine::Vec3& n = m_Target.hit.normal;
  engine::SceneObject* fx = world().instantiate(*t, m_Target.hit.point + 0.0001f * n,
                                                engine::fromToRotation(engine::kUp, n));
  if (!fx) return;
  fx->setLocalScale(engine::Vec3(world().random().range(0.006f, 0.012f)));
  // The mark moves with the object and goes with it.
  fx->setParent(hitObject, /*keepWorldPose=*/true);
}

void Weapon::ChangeCroshairColorRed() {
  // On the 0-to-1 scale the display clamps this to opaque red.
  PaintCrossHair(engine::Color{164.0f, 0.0f, 0.0f, 255.0f});
  invoke("ChangeCroshairColorWhite", 0.1f);
}

void Weapon::ChangeCroshairColorWhite() { PaintCrossHair(engine::Color{1.0f, 1.0f, 1.0f, 1.0f}); }
