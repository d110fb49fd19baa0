// Shots on real physics: the impact template of each tag at the hit point, damage only for the
// four damaging tags (on the hit object or an ancestor, through a rigid body's object), none for
// a damaging tag without its hostile, nothing but a spent bullet into the sky, and the tracer's
// end on contact.
#include <map>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/core/hostile.h"
#include "game/weapons/bullet.h"
#include "tests/game/weapon_fixture.h"

namespace {

// Stand-ins for the hostiles, registered under their names when the real ones are not built
// into this binary; each records the damage it takes.
std::map<std::string, float> gDamageTaken;

struct HostileKind {
  const char* type;
  const char* method;
  HostileFamily family;
};
constexpr HostileKind kHostiles[] = {{"Enemy", "ApplyDamageMyEnemy", HostileFamily::Soldier},
                                     {"Tank", "ApplyDamageTank", HostileFamily::Tank},
                                     {"Bomber", "ApplyDamageBomber", HostileFamily::Aircraft},
                                     {"Jeep", "ApplyDamageJeep", HostileFamily::Jeep}};

template <int N>
class FakeHostile : public engine::Component, public Damageable {
 public:
  void Damage(float amount) { gDamageTaken[type().name] += amount; }
  HostileFamily DamageFamily() const override { return kHostiles[N].family; }
  void ApplyDamage(float amount) override { Damage(amount); }
};

template <int N>
bool RegisterFake() {
  auto& reg = engine::TypeRegistry::instance();
  if (reg.find(kHostiles[N].type)) return false;  // the real one is here
  static const char* method = kHostiles[N].method;
  reg.add<FakeHostile<N>>(kHostiles[N].type, [](engine::TypeBuilder<FakeHostile<N>>& t) {
    t.method(method, &FakeHostile<N>::Damage);
  });
  return true;
}

class WeaponShotTest : public WeaponFixture {
 protected:
  void SetUp() override {
    WeaponFixture::SetUp();
    fakes[0] = RegisterFake<0>();
    fakes[1] = RegisterFake<1>();
    fakes[2] = RegisterFake<2>();
    fakes[3] = RegisterFake<3>();
    gDamageTaken.clear();
    physics = std::make_unique<engine::PhysicsWorld>(world);
    engine::SceneObject* cam = world.createObject("Camera");
    cam->setTag("MainCamera");
    world.addComponent<engine::Camera>(*cam);
    BuildRig();
    const char* names[] = {"Metal", "Wood", "Concrete", "Dirt", "Glass", "Enemy"};
    engine::TemplateRef* slots[] = {&manager->m_BulletHitMetal, &manager->m_BulletHitWood,
                                    &manager->m_BulletHitConcrete, &manager->m_BulletHitDirt,
                                    &manager->m_BulletHitGlass, &manager->m_BulletHitEnemy};
    for (int i = 0; i < 6; ++i) *slots[i] = Template(std::string("Impact") + names[i]);
    tracer = Template("Tracer");
    Weapon& w = Gun();
    w.m_RandomRangeForBullet = 0.0f;  // dead centre
    origin = world.createObject("Origin", &w.object());
    origin->setLocalPosition({0.2f, -0.2f, 0.5f});
    w.m_BulletOrigin = engine::ObjectRef(origin);
    w.m_Bullet = tracer;
    Activate();
    frames(17);
  }
  void TearDown() override {
    physics.reset();
    WeaponFixture::TearDown();
  }
  engine::TemplateRef Template(const std::string& name) {
    engine::SceneObject* t = world.createTemplateObject(name);
    if (name == "Tracer") {
      auto* b = static_cast<Bullet*>(world.addTemplateComponent(*t, *engine::TypeRegistry::typeOf<Bullet>()));
      b->m_Speed = 30.0f;
      t->setLayer(engine::kIgnoreRaycastLayer);
      world.addTemplateComponent(*t, *engine::TypeRegistry::typeOf<engine::BoxCollider>());
      t->setLocalScale(engine::Vec3(0.05f));
    }
    world.sealTemplate({t});
    return engine::TemplateRef{engine::ObjectRef(t)};
  }
  // A 6 x 6 x 2 block 10 m ahead; the collider is on `part` under `holder`.
  engine::SceneObject* Wall(engine::SceneObject*& part) {
    engine::SceneObject* holder = world.createObject("Holder");
    holder->setPosition({0, 0, 11});
    part = world.createObject("Part", holder);
    world.addComponent<engine::BoxCollider>(*part)->size = engine::Vec3(6, 6, 2);
    return holder;
  }
  void Shoot() {
    frame();  // the ray of this frame is what the shot uses
    int before = Gun().m_BulletsFired;
    manager->OnFireBtnDown();
    frame();
    manager->OnFireBtnUp();
    ASSERT_EQ(Gun().m_BulletsFired, before + 1);
  }
  static engine::SceneObject* ImpactUnder(engine::SceneObject* o) {
    for (engine::SceneObject* c : o->children()) {
      if (c->name().rfind("Impact", 0) == 0) return c;
    }
    return nullptr;
  }

  bool fakes[4] = {};
  std::unique_ptr<engine::PhysicsWorld> physics;
  engine::TemplateRef tracer;
  engine::SceneObject* origin = nullptr;
};

TEST_F(WeaponShotTest, EachTagGetsItsImpactAndOnlyTheFourHostileTagsTakeDamage) {
  struct Row {
    const char* label;
    const char* tag;         // on the collider's object ("" for none)
    const char* holderTag;   // on its parent
    int hostile;             // index into kHostiles of the component on the parent, or -1
    bool body;               // the parent carries a kinematic rigid body
    const char* impact;
    int damaged;             // index into kHostiles expected to take damage, or -1
  };
  const Row rows[] = {
      {"metal", "Metal", "", -1, false, "ImpactMetal", -1},
      {"concrete", "Concrete", "", -1, false, "ImpactConcrete", -1},
      {"wood", "Wood", "", -1, false, "ImpactWood", -1},
      {"dirt", "Dirt", "", -1, false, "ImpactDirt", -1},
      {"glass", "Glass", "", -1, false, "ImpactGlass", -1},
      {"soldier, hostile on an ancestor", "Flesh", "", 0, false, "ImpactEnemy", 0},
      {"tank", "Tank", "", 1, false, "ImpactMetal", 1},
      {"bomber", "Jet", "", 2, false, "ImpactMetal", 2},
      {"jeep", "Jeep", "", 3, false, "ImpactMetal", 3},
      {"tank hit on a part of its body", "", "Tank", 1, true, "ImpactMetal", 1},
      {"untagged", "", "", -1, false, "ImpactMetal", -1},
      {"a tag outside the table", "Player", "", 0, false, "ImpactMetal", -1},
      {"soldier tag without a soldier", "Flesh", "", -1, false, "ImpactEnemy", -1},
      {"jeep tag with a tank on it", "Jeep", "", 1, false, "ImpactMetal", -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    gDamageTaken.clear();
    engine::SceneObject* part = nullptr;
    engine::SceneObject* holder = Wall(part);
    part->setTag(r.tag);
    holder->setTag(r.holderTag);
    if (r.body) world.addComponent<engine::Rigidbody>(*holder)->isKinematic = true;
    if (r.hostile >= 0) holder->addComponent(kHostiles[r.hostile].type);
    Shoot();
    engine::SceneObject* hitObject = r.body ? holder : part;
    engine::SceneObject* impact = ImpactUnder(hitObject);
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->name(), r.impact);
    // On the near face (z = 10), lifted off it by 0.0001 along the normal, up axis on the normal.
    EXPECT_NEAR(impact->position().z, 10.0f - 0.0001f, 1e-4f);
    EXPECT_NEAR(impact->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(impact->up(), engine::Vec3(0, 0, -1)), 1.0f, 1e-4f);
    float s = impact->lossyScale().x;
    EXPECT_GE(s, 0.006f);
    EXPECT_LE(s, 0.012f);
    for (int k = 0; k < 4; ++k) {
      if (!fakes[k]) continue;  // a real hostile is tested by its own code
      float expected = k == r.damaged ? Gun().Damage.u_Current : 0.0f;
      EXPECT_FLOAT_EQ(gDamageTaken[kHostiles[k].type], expected) << kHostiles[k].type;
    }
    world.destroy(holder);
    frame();
  }
}

TEST_F(WeaponShotTest, AShotIntoTheSkySpendsABulletAndMakesNoImpact) {
  size_t before = world.objectCount();
  Shoot();
  EXPECT_FALSE(Gun().m_Target.m_IsTargetAvailable);
  // Only the tracer is new.
  EXPECT_EQ(world.objectCount(), before + 1);
  // Out of range is the sky too.
  engine::SceneObject* part = nullptr;
  engine::SceneObject* holder = Wall(part);
  Gun().Range.u_Current = 9.0f;
  Shoot();
  EXPECT_EQ(ImpactUnder(part), nullptr);
  world.destroy(holder);
}

TEST_F(WeaponShotTest, TheTracerEndsOnContactAndNeverOutlivesItsLifetime) {
  // Into the sky: gone after its second.
  Shoot();
  engine::ObjectRef inSky(world.findObject("Tracer"));
  ASSERT_TRUE(inSky.alive());
  frames(63);
  EXPECT_TRUE(inSky.alive());
  frames(2);
  EXPECT_FALSE(inSky.alive());
  // At a wall 10 m ahead at 30 m/s: gone on the contact, a third of a second in.
  engine::SceneObject* part = nullptr;
  Wall(part);
  Shoot();
  engine::ObjectRef atWall(world.findObject("Tracer"));
  ASSERT_TRUE(atWall.alive());
  frames(32);
  EXPECT_FALSE(atWall.alive());
}

}  // namespace
