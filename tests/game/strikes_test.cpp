// The target registry's nearest-target rule; on the shipped game, a rocket into a tagged object
// that lacks its family's component and the air strike without the support jet's path; the
// content check of that path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/math/rotation.h"
#include "engine/ui/button.h"
#include "game/core/environment_manager.h"
#include "game/hostiles/aeroplane.h"
#include "engine/physics/box_collider.h"
#include "game/core/script_global.h"
#include "game/strikes/rocket.h"
#include "game/strikes/target_script.h"
#include "shipped_game.h"

namespace {

// Three groups of tests with different footings. The registry tests build targets in a bare world
// and query a static list, which is shared by every test in the process and so is emptied around
// each one. The strike tests start a level of the shipped game and press the menu's own buttons,
// so target choice, launch and counters run through the game's code. The last test needs no world:
// it runs the type's registered check on a manager filled in by hand.
class TargetScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { TargetScript::targetList().clear(); }
  void TearDown() override { TargetScript::targetList().clear(); }
  TargetScript* target(const char* name, engine::Vec3 at) {
    engine::SceneObject* o = world.createObject(name);
    o->setPosition(at);
    return world.addComponent<TargetScript>(*o);
  }
  engine::World world;
};

TEST_F(TargetScriptTest, NearestInRangeFirstRegisteredOnATieRemovedOnesSkipped) {
  TargetScript* a = target("A", {0, 0, 5});
  TargetScript* b = target("B", {5, 0, 0});  // as near as A, registered later
  TargetScript* c = target("C", {0, 0, 8});
  // Adding the component is enough to register a target: no frame has been stepped yet.
  ASSERT_EQ(TargetScript::targetList().size(), 3u);
  struct Case {
    float range;
    TargetScript* expected;
  };
  // A and B both lie exactly 5 from the origin, so 4.99 finds nothing, while 5.0 finds A: the
  // range limit is inclusive.
  for (const Case& k : {Case{4.99f, nullptr}, Case{5.0f, a}, Case{100.0f, a}}) {
    EXPECT_EQ(TargetScript::GetClosest({0, 0, 0}, k.range), k.expected) << "range " << k.range;
  }
  // From z = 9, C is 1 away and A is 4 away, so distance decides here and not the order of
  // registration.
  EXPECT_EQ(TargetScript::GetClosest({0, 0, 9}, 100.0f), c);
  world.destroy(&a->object());
  EXPECT_EQ(TargetScript::GetClosest({0, 0, 0}, 100.0f), b) << "a removed target is skipped";
  EXPECT_EQ(TargetScript::targetList().size(), 3u) << "entries stay";
}

class StrikeTest : public ShippedGame {};

TEST_F(StrikeTest, ATaggedObjectWithoutItsComponentStopsTheRocketAndTakesNothing) {
  playLevel(0, 0);
  float ground = find("Environment1")->position().y;
  // A "Tank" that is only a box, straight ahead of the launch point.
  engine::SceneObject* fake = world.createObject("FakeTank");
  fake->setTag("Tank");
  fake->setPosition({0.8f, ground + 3.0f, 12.0f});
  fake->setLocalScale({4, 4, 1});
  world.addComponent<engine::BoxCollider>(*fake);
  // Two rockets, so that one is left after the launch and the button has a reason to stay enabled.
  ScriptGlobal::g_availableRockets = 2;
  MenuManager::instance->btnRocketAttack();
  Rocket* rocket = world.findFirst<Rocket>();
  ASSERT_NE(rocket, nullptr);
  // The target is already set when the button call returns, before any frame runs.
  EXPECT_EQ(rocket->_target.get(), fake);
  for (int f = 0; f < 120 && world.findFirst<Rocket>(); ++f) frame();
  EXPECT_EQ(world.findFirst<Rocket>(), nullptr) << "gone on its contact";
  // The blast sits on the face it struck, turned up onto that face's normal.
  engine::SceneObject* blast = world.findObject("StrikeExplosion");
  ASSERT_NE(blast, nullptr) << "it exploded";
  // The box is centred at z = 12 and scaled to 1 deep, so its near face is at 12 - 0.5 = 11.5.
  EXPECT_NEAR(blast->position().z, 11.5f, 0.05f);
  engine::Vec3 up = engine::upOf(blast->rotation());
  EXPECT_NEAR(up.z, -1.0f, 1e-3f);
  EXPECT_TRUE(fake->alive());
  EXPECT_TRUE(MenuManager::instance->m_RocketAttack->interactable) << "rockets remain";
}

TEST_F(StrikeTest, WithoutTheSupportJetsPathTheAirStrikeButtonDoesNothing) {
  playLevel(0, 0);
  // Cleared only after the level has started, so the button press is the first thing to meet the
  // empty list.
  EnvironmentManager::instance->m_selectedEnvironment->m_AeroplanePaths.clear();
  ScriptGlobal::g_availableAirSupports = 2;
  MenuManager& menu = *MenuManager::instance;
  menu.m_AeroplaneAttack->interactable = true;
  menu.btnJetAttack();
  EXPECT_EQ(world.findFirst<Aeroplane>(), nullptr);
  EXPECT_EQ(ScriptGlobal::g_availableAirSupports, 2);
  EXPECT_TRUE(menu.m_AeroplaneAttack->interactable);
  EXPECT_EQ(menu.m_availableAirSupports->color.a, 1.0f);
}

TEST(EnvironmentCheck, RefusesASupportJetPathOfFewerThanTwoWaypoints) {
  EnvironmentManager m;
  m.m_environmentClasses.resize(3);
  for (EnvironmentClass& e : m.m_environmentClasses) e.m_AeroplanePaths.resize(3);
  // Environment 0 keeps an empty path, 1 gets one waypoint and 2 gets two, the smallest number
  // accepted.
  m.m_environmentClasses[1].m_AeroplanePaths[0].m_wayPointList.resize(1);
  m.m_environmentClasses[2].m_AeroplanePaths[0].m_wayPointList.resize(2);
  std::vector<std::string> found;
  engine::TypeRegistry::typeOf<EnvironmentManager>()->check(m, [&](std::string_view field, std::string_view message) {
    // These environments are otherwise nearly empty, so only messages about the support jet are
    // collected; other complaints must not affect the result.
    if (message.find("support jet") != std::string_view::npos) found.emplace_back(field);
  });
  EXPECT_EQ(found, (std::vector<std::string>{"m_environmentClasses[0].m_AeroplanePaths[0]",
                                             "m_environmentClasses[1].m_AeroplanePaths[0]"}));
}

}  // namespace
