// Bombers and the support jet on the shipped game: the approach and the loop, salvos of two,
// being shot down and falling with the smoke on the wreck, and the support jet's one run with
// the air-strike button given back at its end.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/script_global.h"
#include "game/hostiles/aeroplane.h"
#include "game/hostiles/bomber.h"
#include "game/menus/menu_manager.h"
#include "vehicle_fixture.h"

namespace {

using S = aircraft::enumAircraftStates;

// Adds a bomber helper to the vehicle fixture. The tests either steer a bomber along a path they
// build themselves or fly the support jet along a path of the shipped environment.
class AircraftTest : public VehicleTest {
 protected:
  // `kind` counts from 1, so kind 1 takes prefab 0. A kind of 0 would become a huge index in the
  // cast to size_t.
  Bomber* bomber(const Path& path, int kind = 1) {
    return spawn<Bomber>(AeroplaneManager::instance->m_aeroplanesPrefabs[static_cast<size_t>(kind - 1)], path,
                         &Bomber::m_BomberPath);
  }
};

TEST_F(AircraftTest, ABomberOnThreeWaypointsCirclesNearTheLastFiringPairsWhileItAsksForFire) {
  const Path& path = makePath({{{0, 20, 60}}, {{0, 20, 45}}, {{8, 20, 35}, 3}});
  Bomber* b = bomber(path);
  // The approach holds fire; then a salvo of two every 0.08 s of accumulated time (five frames
  // of timer and the salvo's own), with a one-frame break after every three.
  for (int f = 0; f < 60 * 8 && b->m_currentWAypointIndex < 2; ++f) frame();
  // The loop above also ends on its limit of 480 frames, so this tells arrival from running out of
  // time.
  ASSERT_EQ(b->m_currentWAypointIndex, 2);
  EXPECT_FLOAT_EQ(player->PlayerHealth, 100.0f) << "no fire on the approach";
  std::vector<int> salvos = shotFrames(60, 0.2f);
  // Eight salvos have seven gaps of at most 7 frames, 49 in all, which leaves 11 of the 60 frames
  // for the first one to come.
  ASSERT_GE(salvos.size(), 8u);
  for (size_t i = 1; i < salvos.size(); ++i) {
    // At 60 frames a second 0.08 s is 4.8 frames, so the timer needs five. The salvo's frame makes
    // 6, and the break makes 7.
    int gap = salvos[i] - salvos[i - 1];
    EXPECT_TRUE(gap == 6 || gap == 7) << gap;
  }
  // It stays on waypoint 2 and keeps near it.
  float farthest = 0.0f;
  for (int f = 0; f < 60 * 20; ++f) {
    frame();
    EXPECT_EQ(b->m_currentWAypointIndex, 2);
    farthest = std::max(farthest, glm::distance(b->object().position(), engine::Vec3(8, 20, 35)));
  }
  // A circle of under 3 units radius is less than 6 across, so 10 leaves room for one that is not
  // centred on the waypoint.
  EXPECT_LT(farthest, 10.0f) << "a turn of under 3 units radius, round and round";
}

TEST_F(AircraftTest, ZeroHealthShootsABomberDownItFallsWithTheSmokeOnItAndCountsOnce) {
  const Path& path = makePath({{{0, 20, 40}}, {{0, 20, 30}}, {{10, 20, 30}}, {{10, 20, 40}}});
  Bomber* b = bomber(path);
  // Taken while the bomber exists: the raw pointer `b` must not be used once the wreck is removed,
  // but a reference can still be asked whether its object is alive.
  engine::ObjectRef body(&b->object());
  int killsBefore = AeroplaneManager::instance->m_JetsKilled;
  // The two hits of 1000 and 500 add up to the bomber's full health of 1500, so the first leaves
  // 500 and it flies on.
  b->ApplyDamageBomber(1000);
  EXPECT_EQ(b->State(), S::FLYING);
  EXPECT_TRUE(b->HealthBar().Object()->activeSelf()) << "a hit shows the bar";
  b->ApplyDamageBomber(500);  // exactly 0
  EXPECT_EQ(b->State(), S::DESTROYED);
  // A hit on the wreck must not add a second kill.
  b->ApplyDamageBomber(500);
  EXPECT_EQ(AeroplaneManager::instance->m_JetsKilled, killsBefore + 1);
  EXPECT_EQ(MenuManager::instance->m_TxtJetsDestroyed->text,
            std::to_string(killsBefore + 1) + "/" + std::to_string(env->m_selectedLevel->m_FighterJetstokill));
  EXPECT_FALSE(b->HealthBar().Object()->activeSelf());
  engine::Rigidbody* rb = b->getComponent<engine::Rigidbody>();
  EXPECT_TRUE(rb->useGravity);
  EXPECT_FLOAT_EQ(rb->mass, 5.0f);

  engine::ObjectRef smoke(b->Smoke());
  ASSERT_TRUE(smoke.alive());
  float y0 = b->object().position().y;
  seconds(1.0f);
  float fallen = y0 - b->object().position().y;
  // Half of 9.81 over one second squared is about 4.9 units, so any fall between 3.9 and 5.9
  // passes.
  EXPECT_NEAR(fallen, 0.5f * 9.81f, 1.0f) << "free fall for a second";
  EXPECT_LT(glm::distance(smoke->position(), b->object().position()), 0.5f) << "the smoke follows the wreck";
  // With the second already passed, this makes 5.1 s since the bomber was shot down.
  seconds(4.1f);
  EXPECT_FALSE(body.alive());
  EXPECT_TRUE(smoke.alive()) << "the smoke is not removed with the wreck";
  EXPECT_EQ(AeroplaneManager::instance->m_JetsKilled, killsBefore + 1);
}

TEST_F(AircraftTest, TheSupportJetFliesPathZeroFromWaypointOneDropsItsPairsAndGivesTheButtonBackWhileStrikesRemain) {
  const Path& run = env->m_selectedEnvironment->m_AeroplanePaths[0];
  int pairs = 0;
  for (const WayPoint& w : run.m_wayPointList) pairs += w.bulletsToFire;
  // With no drops on the path, the payload check below would compare 0 with 0 and prove nothing.
  ASSERT_GT(pairs, 0);
  engine::SceneObject* buttonObject = world.createObject("AirStrikeButton");
  engine::Button* button = buttonObject->addComponent<engine::Button>();
  MenuManager::instance->m_AeroplaneAttack = engine::Ref<engine::Button>(button);

  for (int strikesLeft : {2, 0}) {
    ScriptGlobal::g_availableAirSupports = strikesLeft;
    // Reset for each round, because the first ends with the button on. A true value at the end can
    // then only come from this run.
    button->interactable = false;  // as the strike that sent the jet left it
    engine::SceneObject* start = run.m_wayPointList[0].wayPointLocation.get();
    engine::SceneObject* jet = world.instantiate(content->templateRef("templates/support/support_jet.json"),
                                                 start->position(), engine::identityQuat());
    ASSERT_TRUE(jet);
    jet->getComponent<Aeroplane>()->m_currentWAypointIndex = 1;  // as its creator does
    engine::ObjectRef ref(jet);

    std::vector<engine::ObjectRef> payloads;
    std::vector<int> reached;
    for (int f = 0; f < 60 * 60 && ref.alive(); ++f) {
      frame();
      // The jet can go during the frame, and the button may come back in that same frame, so
      // neither is looked at after that.
      if (!ref.alive()) break;
      EXPECT_FALSE(button->interactable) << "not before the end of the path";
      int i = ref->getComponent<Aeroplane>()->m_currentWAypointIndex;
      // Notes an index only when it changes, so many frames on the way to one waypoint leave one
      // entry.
      if (reached.empty() || reached.back() != i) reached.push_back(i);
      for (engine::SceneObject* r : world.roots()) {
        engine::ObjectRef o(r);
        // Each payload is kept as a reference and counted once, however many frames it stays among
        // the roots.
        if (r->alive() && r->name() == "Payload" && std::find(payloads.begin(), payloads.end(), o) == payloads.end()) {
          payloads.push_back(o);
        }
      }
    }
    EXPECT_FALSE(ref.alive()) << "gone at the end of its path";
    std::vector<int> expected;
    // The jet starts with index 1, so a path of four waypoints should give 1, 2, 3.
    for (int i = 1; i < static_cast<int>(run.m_wayPointList.size()); ++i) expected.push_back(i);
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(static_cast<int>(payloads.size()), 2 * pairs) << "a pair at every drop";
    EXPECT_EQ(button->interactable, strikesLeft > 0) << strikesLeft << " strikes left";
  }
  EXPECT_FLOAT_EQ(player->PlayerHealth, 100.0f) << "the player's own jet";
}

}  // namespace
