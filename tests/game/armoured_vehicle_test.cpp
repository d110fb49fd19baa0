// Tanks and jeeps on the shipped game: the waypoint cycle from the spawn point, shells two
// seconds apart, soldier drops against the shared kind-2 count, the detour, the last waypoint,
// destruction, and the jeep's differences.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/rotation.h"
#include "engine/ui/text.h"
#include "game/hostiles/jeep.h"
#include "game/hostiles/tank.h"
#include "game/menus/menu_manager.h"
#include "vehicle_fixture.h"

namespace {

using S = VehicleStates;

// Spawns tanks and jeeps from their managers' first prefabs on paths built by each test. Both
// kinds share the ArmouredVehicle base and its states, which lets the tests compare them on equal
// terms.
class ArmouredVehicleTest : public VehicleTest {
 protected:
  Tank* tank(const Path& path) {
    return spawn<Tank>(TankManager::instance->m_TankPrefabs[0], path, &Tank::m_TankPath);
  }
  Jeep* jeep(const Path& path) {
    return spawn<Jeep>(JeepManager::instance->m_JeepPrefabs[0], path, &Jeep::m_JeepPath);
  }
  // Facing the player down the -Z axis, as a vehicle that has turned toward him.
  static void faceThePlayer(engine::Component& v) { v.object().setRotation(engine::quatFromEuler({0, 180, 0})); }
};

TEST_F(ArmouredVehicleTest, ATankAimsFromItsSpawnPointFiresTwoSecondsApartAndDrivesOnToFireForeverAtTheEnd) {
  // After the position come the shots to fire, the soldier drop number and the aiming time in
  // seconds. Waypoint 0 asks for three shells after 2 s of aiming.
  const Path& path = makePath({{{0, 0, 40}, 3, 0, 2}, {{0, 0, 34}, 0, 0, 0}, {{0, 0, 30}, 2, 0, 0}});
  Tank* t = tank(path);
  faceThePlayer(*t);
  ASSERT_EQ(t->State(), S::MOVING);
  frame();
  EXPECT_EQ(t->State(), S::AIMING) << "created at waypoint 0, it is already there";
  // The checks at 1.9 s and 2.1 s bracket the 2 s of aiming.
  seconds(1.9f);
  EXPECT_EQ(t->State(), S::AIMING);
  EXPECT_FLOAT_EQ(player->PlayerHealth, 100.0f);
  seconds(0.2f);
  EXPECT_EQ(t->State(), S::SHOOTING);

  // Three shells, each 2 s (and a frame) after the one before; each costs 0.1 at launch.
  std::vector<int> shots = shotFrames(60 * 7);
  // The third shell is due near frame 120 + 121 + 121 = 362, inside the 420 frames watched.
  ASSERT_GE(shots.size(), 3u);
  EXPECT_NEAR(shots[0], 120, 2);
  EXPECT_NEAR(shots[1] - shots[0], 121, 1);
  EXPECT_NEAR(shots[2] - shots[1], 121, 1);
  EXPECT_GE(t->m_currentWAypointIndex, 1) << "it drives on once the salvo is out";

  // Waypoint 1 asks for nothing; at waypoint 2, the last, it fires on and on without aiming.
  int aimsAtTheEnd = 0;
  int lastShots = 0;
  float health = player->PlayerHealth;
  S was = t->State();
  for (int f = 0; f < 60 * 20; ++f) {
    frame();
    // Counts entries into AIMING, not frames spent in it, by comparing with the state of the frame
    // before.
    if (t->m_currentWAypointIndex == 2 && t->State() == S::AIMING && was != S::AIMING) aimsAtTheEnd += 1;
    was = t->State();
    // Half a shell's cost of 0.1 is the threshold, so rounding does not count as a hit. The new
    // health then becomes the mark for the next shell.
    if (player->PlayerHealth < health - 0.05f) {
      health = player->PlayerHealth;
      lastShots += 1;
    }
  }
  EXPECT_EQ(t->m_currentWAypointIndex, 2);
  EXPECT_EQ(aimsAtTheEnd, 1) << "only the arrival aims; the repeats do not";
  // Six shells take about 12 s, which leaves some 8 s of the 20 for the drive to the last
  // waypoint.
  EXPECT_GE(lastShots, 6) << "a shell every 2 s at the last waypoint";
}

TEST_F(ArmouredVehicleTest, DropsStopWhenTheLevelsKindTwoCountReachesTheWaypointsNumber) {
  struct Case {
    int existingKindTwo, vehicles, dropNumber, soldierLimit, drops;
  };
  // In the first case the count goes from 2 to 3 to 4, so two tanks drop a soldier each and the
  // third finds the number reached.
  const Case cases[] = {
      {2, 3, 4, 10, 2},  // three tanks share the count: two drops in all
      {0, 1, 3, 10, 3},
      {5, 1, 4, 10, 0},  // the count is past the number already
      {0, 2, 4, 0, 0},   // a level without soldiers gets no drops
  };
  EnemyManager* soldiers = EnemyManager::instance.get();
  for (const Case& c : cases) {
    // The count is shared and outlives a case, so each one sets it anew.
    soldiers->m_EnemiesGeneratedType2 = c.existingKindTwo;
    env->m_selectedLevel->m_MaxActiveEnemies = c.soldierLimit;
    int before = countRoots("Soldier2");
    std::vector<Tank*> tanks;
    for (int i = 0; i < c.vehicles; ++i) {
      // The x positions are -6, 0 and 6, which keeps up to three tanks side by side on lanes of
      // their own.
      const Path& p = makePath({{{-6.0f + 6.0f * i, 0, 40}, 0, c.dropNumber, 0}, {{-6.0f + 6.0f * i, 0, 30}}});
      tanks.push_back(tank(p));
    }
    seconds(0.5f);
    EXPECT_EQ(countRoots("Soldier2") - before, c.drops) << "existing " << c.existingKindTwo << ", number " << c.dropNumber;
    EXPECT_EQ(soldiers->m_EnemiesGeneratedType2, c.existingKindTwo + c.drops);
    for (Tank* t : tanks) {
      EXPECT_EQ(t->m_currentWAypointIndex, 1) << "and drives on";
      world.destroy(&t->object());
    }
    // Steps the world once after the tanks are destroyed, before the next case puts new ones on
    // the same spots.
    frame();
  }
}

TEST_F(ArmouredVehicleTest, ATankDrivesRoundAnObstacleAndFiresTheAvoidedWaypointsSalvoFromTheDetourPoint) {
  const Path& path = makePath({{{0, 0, 50}}, {{0, 0, 30}, 2, 0, 0}, {{0, 0, 20}}});
  // The wall stands at z 38, across the straight line from waypoint 0 at z 50 to waypoint 1 at z
  // 30.
  wall({0, 1, 38}, {3, 2, 0.5f});
  Tank* t = tank(path);
  faceThePlayer(*t);
  bool detoured = false;
  std::vector<float> shotDistances;  // from waypoint 1, at each shell
  float health = player->PlayerHealth;
  // Stops as soon as the tank heads for waypoint 2. Waypoint 0 asks for no shells, so the ones
  // recorded belong to waypoint 1.
  for (int f = 0; f < 60 * 20 && t->m_currentWAypointIndex < 2; ++f) {
    frame();
    // Latched, because the detour state has passed again by the time the loop ends.
    detoured = detoured || t->State() == S::AVOIDCOLL;
    if (player->PlayerHealth < health - 0.05f) {
      health = player->PlayerHealth;
      shotDistances.push_back(glm::distance(t->object().position(), engine::Vec3(0, 0, 30)));
    }
  }
  EXPECT_TRUE(detoured);
  ASSERT_EQ(shotDistances.size(), 2u) << "waypoint 1's salvo";
  for (float d : shotDistances) EXPECT_GT(d, 1.5f) << "fired from the detour point, not from waypoint 1";
  EXPECT_EQ(t->m_currentWAypointIndex, 2) << "it does not go back for the waypoint it avoided";
}

TEST_F(ArmouredVehicleTest, AJeepIgnoresObstaclesAndFiresTenShotsInAboutOneAndAHalfSeconds) {
  const Path& path = makePath({{{0, 0, 50}}, {{0, 0, 30}, 10, 0, 0}, {{0, 0, 20}}});
  // The same wall and route as in the tank's detour test, so a different outcome comes from the
  // vehicle.
  wall({0, 1, 38}, {3, 2, 0.5f});
  Jeep* j = jeep(path);
  faceThePlayer(*j);
  bool detoured = false;
  // Ends on the first frame of shooting at waypoint 1, so the shots counted below start from the
  // beginning of the salvo.
  for (int f = 0; f < 60 * 15 && !(j->m_currentWAypointIndex == 1 && j->State() == S::SHOOTING); ++f) {
    frame();
    detoured = detoured || j->State() == S::AVOIDCOLL;
  }
  EXPECT_FALSE(detoured);
  ASSERT_EQ(j->m_currentWAypointIndex, 1);
  EXPECT_LT(glm::distance(j->object().position(), engine::Vec3(0, 0, 30)), 2.5f) << "arrived within the wider radius";
  std::vector<int> shots = shotFrames(110);
  ASSERT_EQ(shots.size(), 10u);
  // 0.15 s is 9 frames, and one more makes 10. Ten shots at that pace end near frame 100, within
  // the limit of 105.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 10, 1) << "0.15 s and a frame";
  EXPECT_LE(shots.back(), 105);
}

TEST_F(ArmouredVehicleTest, TheTurretTurnsTheShorterWayRoundAcrossNorth) {
  // Behind and left of the player, the turret at yaw 350 and the player at yaw 10 from it.
  engine::Vec3 at = -40.0f * engine::Vec3(std::sin(glm::radians(10.0f)), 0, std::cos(glm::radians(10.0f)));
  // The 5 s of aiming keep the tank in AIMING while the turret is turned by hand and watched.
  const Path& path = makePath({{at, 0, 0, 5}, {at + engine::Vec3(0, 0, 10)}});
  Tank* t = tank(path);
  frame();
  ASSERT_EQ(t->State(), S::AIMING);
  engine::SceneObject* turret = t->m_turret.get();
  turret->setEulerAngles({0, 350, 0});
  frame();
  float yaw = turret->eulerAngles().y;
  // From 350 to 10 is 20 degrees up through 360 but 340 degrees down. A turn the wrong way would
  // read below 350 after this one frame.
  EXPECT_GT(yaw, 350.0f) << "toward 360, not back through 180";
  EXPECT_LT(yaw, 351.0f);
}

TEST_F(ArmouredVehicleTest, ExactlyZeroHealthStandsTheNextHitDestroysOnceWithOneExplosion) {
  struct Case {
    bool isTank;
    float first, second;
    bool destroyedByFirst;
  };
  // A tank has 2000 health and a jeep 1000. Hits of exactly that much leave 0 and the vehicle
  // stands, until 1 more takes it below. The jeep hit for 1500 is at -500 at once, and the tank
  // hit for 1500 and 600 ends at -100.
  const Case cases[] = {{true, 2000, 1, false}, {false, 1000, 1, false}, {false, 1500, 0, true}, {true, 1500, 600, false}};
  for (const Case& c : cases) {
    const Path& path = makePath({{{0, 0, 40}, 0, 0, 9}, {{0, 0, 30}}});
    // Tank and Jeep pointers have no common type of their own, so one arm is cast to the base for
    // the conditional to compile.
    ArmouredVehicle* v = c.isTank ? static_cast<ArmouredVehicle*>(tank(path)) : jeep(path);
    engine::ObjectRef body(&v->object());
    // Each class has its own damage method, so the cast back must follow the same flag that chose
    // the vehicle.
    auto hit = [&](float amount) {
      if (c.isTank) static_cast<Tank*>(v)->ApplyDamageTank(amount);
      else static_cast<Jeep*>(v)->ApplyDamageJeep(amount);
    };
    int killsBefore = c.isTank ? TankManager::instance->m_TanksKilled : JeepManager::instance->m_JeepsKilled;
    // Explosions of earlier cases can still be on the field, so only the difference counts.
    int explosionsBefore = countRoots("TankExplosion");
    hit(c.first);
    EXPECT_EQ(v->State() == S::DESTROYED, c.destroyedByFirst) << c.first;
    hit(c.second);
    hit(500);
    EXPECT_EQ(v->State(), S::DESTROYED);
    int kills = c.isTank ? TankManager::instance->m_TanksKilled : JeepManager::instance->m_JeepsKilled;
    EXPECT_EQ(kills, killsBefore + 1) << "the kill counts once";
    engine::Text* label = (c.isTank ? MenuManager::instance->m_TxtTanksDestroyed : MenuManager::instance->m_TxtJeepsDestroyed).get();
    int quota = c.isTank ? env->m_selectedLevel->m_Tankstokill : env->m_selectedLevel->m_Jeepstokill;
    EXPECT_EQ(label->text, std::to_string(kills) + "/" + std::to_string(quota));
    EXPECT_EQ(countRoots("TankExplosion"), explosionsBefore + 1) << "one explosion, detached from the wreck";
    EXPECT_FALSE(v->HealthBar().Object()->activeSelf());
    // These references are taken while the wreck exists, since `v` cannot be followed to its parts
    // once the vehicle is gone.
    engine::ObjectRef bar(v->HealthBar().Object());
    engine::ObjectRef explosion(v->Explosion());
    engine::ObjectRef smoke(v->object().find("WreckSmoke"));
    EXPECT_TRUE(smoke.alive()) << "the smoke stays on the wreck";
    // The checks at 4.9 s and 5.1 s bracket the wreck's 5 s.
    seconds(4.9f);
    EXPECT_TRUE(body.alive());
    seconds(0.2f);
    EXPECT_FALSE(body.alive());
    EXPECT_FALSE(smoke.alive()) << "and goes with it";
    EXPECT_FALSE(bar.alive()) << "so does its health bar";
    EXPECT_TRUE(explosion.alive()) << "the explosion outlives the wreck";
  }
}

}  // namespace
