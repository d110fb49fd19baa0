// The hostiles' floating health bars: shown by a hit, hidden 2.5 s later, over their marker in
// the view, and removed with their vehicle, so that none pile up in the HUD over a run.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "game/hostiles/bomber.h"
#include "game/hostiles/jeep.h"
#include "game/hostiles/tank.h"
#include "vehicle_fixture.h"

namespace {

class HealthBarTest : public VehicleTest {
 protected:
  void laidOutFrame() {
    frame();
    engine::layoutUi(world, engine::Screen::width(), engine::Screen::height());
  }
  int liveBars() const {
    engine::SceneObject* bars = world.findObject("PersistentRoot/Canvas/GamePlay/VehicleBars");
    return bars ? bars->childCount() - 3 : -1;  // less the three templates
  }
  int liveVehicles() const {
    int n = 0;
    for (engine::SceneObject* r : world.roots()) {
      if (r->alive() && (r->getComponent<Tank>() || r->getComponent<Jeep>() || r->getComponent<Bomber>())) n += 1;
    }
    return n;
  }
};

TEST_F(HealthBarTest, AHitShowsTheBarOverTheMarkerForTwoAndAHalfSecondsAndTheBarGoesWithItsVehicle) {
  struct Case {
    const char* prefab;
    const char* marker;  // child path from the root
    float lift;          // pixels
  };
  const Case cases[] = {{"templates/hostiles/tank.json", "HealthBarMarker/Mount/Point", 25},
                        {"templates/hostiles/jeep.json", "HealthBarMarker/Mount/Point", 15},
                        {"templates/hostiles/bomber_1.json", "HealthBarMarker/Point", 25}};
  for (const Case& c : cases) {
    const Path& path = makePath({{{4, 0, 30}, 0, 0, 9}, {{4, 0, 20}}, {{0, 0, 20}}});
    engine::SceneObject* v = world.instantiate(content->templateRef(c.prefab), {4, 0, 30}, engine::identityQuat());
    ASSERT_TRUE(v) << c.prefab;
    if (Tank* t = v->getComponent<Tank>()) t->m_TankPath = &path;
    laidOutFrame();
    const VehicleHealthBar* bar = nullptr;
    if (Tank* t = v->getComponent<Tank>()) bar = &t->HealthBar(), t->ApplyDamageTank(300);
    if (Jeep* j = v->getComponent<Jeep>()) bar = &j->HealthBar(), j->ApplyDamageJeep(300);
    if (Bomber* b = v->getComponent<Bomber>()) bar = &b->HealthBar(), b->ApplyDamageBomber(300);
    ASSERT_TRUE(bar && bar->Exists()) << c.prefab;
    EXPECT_EQ(liveBars(), 1);
    laidOutFrame();
    laidOutFrame();
    EXPECT_TRUE(bar->Object()->activeInHierarchy()) << c.prefab;
    engine::Vec3 p = engine::Camera::main()->worldToScreenPoint(v->find(c.marker)->position());
    engine::Rect r = bar->Object()->getComponent<engine::UiRect>()->screenRect();
    EXPECT_NEAR(r.center().x, p.x, 1.0f) << c.prefab;
    EXPECT_NEAR(r.center().y, p.y + c.lift, 1.0f) << c.prefab;
    // A second hit 1 s later: the bar stays up until 2.5 s after it, without blinking.
    seconds(1.0f);
    if (Tank* t = v->getComponent<Tank>()) t->ApplyDamageTank(100);
    if (Jeep* j = v->getComponent<Jeep>()) j->ApplyDamageJeep(100);
    if (Bomber* b = v->getComponent<Bomber>()) b->ApplyDamageBomber(100);
    bool blinked = false;
    for (int f = 0; f < 138; ++f) {
      frame();
      blinked = blinked || !bar->Object()->activeSelf();
    }
    EXPECT_FALSE(blinked) << c.prefab;
    seconds(0.2f);
    EXPECT_FALSE(bar->Object()->activeSelf()) << "hidden 2.5 s after the latest hit";
    engine::ObjectRef barRef(bar->Object());
    world.destroy(v);
    frame();
    EXPECT_FALSE(barRef.alive()) << "removed with its vehicle";
    EXPECT_EQ(liveBars(), 0);
  }
}

TEST_F(HealthBarTest, TenLevelsInOneRunLeaveNoBarOfAVehicleThatIsGone) {
  for (int run = 0; run < 10; ++run) {
    // Levels with tanks, jeeps and bombers, restarted and advanced while they fight.
    playLevel(run % 3, 6 + run);
    seconds(7.0f);
    EXPECT_GT(liveVehicles(), 0) << "run " << run;
    EXPECT_EQ(liveBars(), liveVehicles()) << "run " << run;
  }
  playLevel(0, 0);
  EXPECT_EQ(liveBars(), 0);
}

}  // namespace
