// What a shot shows: the crosshair spreading and closing, its red flash, the muzzle flash fade,
// the tracer's streak and lifetime, and the bullets-left label.
#include <glm/geometric.hpp>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/hud/ui_manager.h"
#include "game/weapons/bullet.h"
#include "game/weapons/custom_muzzle.h"
#include "tests/game/weapon_fixture.h"

namespace {

class WeaponEffectsTest : public WeaponFixture {
 protected:
  void SetUp() override {
    WeaponFixture::SetUp();
    engine::SceneObject* hud = world.createObject("Hud");
    ui = world.addComponent<UIManager>(*hud);
    cross = world.createObject("CrossHair", hud);
    ref = world.createObject("CrossHairRef", hud);
    const engine::Vec3 dirs[] = {{0, 4, 0}, {0, -4, 0}, {-4, 0, 0}, {4, 0, 0}};
    for (const engine::Vec3& d : dirs) {
      engine::SceneObject* piece = world.createObject("Piece", cross);
      piece->setLocalPosition(d * 1.5f);
      world.addComponent<engine::Image>(*piece);
      world.createObject("Slot", ref)->setLocalPosition(d);
    }
    ui->m_CrossHair = engine::ObjectRef(cross);
    ui->m_CrossHairRef = engine::ObjectRef(ref);
  }
  engine::Color PieceColor(int i) { return cross->child(i)->getComponent<engine::Image>()->color; }

  UIManager* ui = nullptr;
  engine::SceneObject* cross = nullptr;
  engine::SceneObject* ref = nullptr;
};

TEST_F(WeaponEffectsTest, TheReferenceJumpsAndThePiecesFollowFourTimesFasterWhileSpreading) {
  BuildRig();
  Activate();
  frames(17);  // raised, at rest
  EXPECT_FLOAT_EQ(ref->localScale().x, 1.5f);
  EXPECT_NEAR(cross->child(0)->position().y, 6.0f, 1e-5f);
  manager->OnFireBtnDown();
  frame();  // the gun updates before the crosshair: the shot's spread is sized in its own frame
  ASSERT_EQ(Gun().m_BulletsFired, 1);
  EXPECT_FLOAT_EQ(ref->localScale().x, 5.5f);
  // Spreading: fraction 4 x 7 x dt of the way from 6 to 22.
  float t = 28.0f * kDt;
  EXPECT_NEAR(cross->child(0)->position().y, 6.0f + 16.0f * t, 1e-4f);
  manager->OnFireBtnUp();
  frames(60);
  float y = cross->child(0)->position().y;
  frame();  // closing toward 6 at 7 x dt
  EXPECT_FLOAT_EQ(ref->localScale().x, 1.5f);
  EXPECT_NEAR(cross->child(0)->position().y, y + (6.0f - y) * 7.0f * kDt, 1e-4f);
}

TEST_F(WeaponEffectsTest, RedCrosshairTurnsWhite100msAfterTheEarliestPendingRed) {
  BuildRig();
  Activate();
  frame();
  Weapon& w = Gun();
  w.ChangeCroshairColorRed();
  EXPECT_EQ(PieceColor(2), (engine::Color{164, 0, 0, 255}));
  frames(3);  // 47 ms
  w.ChangeCroshairColorRed();
  frames(4);  // 109 ms after the first
  EXPECT_EQ(PieceColor(2), (engine::Color{1, 1, 1, 1}));
  w.ChangeCroshairColorRed();  // the second red's white (due at 147 ms) is still pending
  frames(2);
  EXPECT_EQ(PieceColor(0), (engine::Color{164, 0, 0, 255}));
  frames(1);
  EXPECT_EQ(PieceColor(0), (engine::Color{1, 1, 1, 1}));
}

TEST_F(WeaponEffectsTest, MuzzleFlashRestartsAtHalfOpacityAndHidesAfterSevenFramesAt60) {
  CustomMuzzle* m = world.addComponent<CustomMuzzle>(*world.createObject("Muzzle"));
  EXPECT_FALSE(m->MeshShown());
  m->Shoot();
  EXPECT_FLOAT_EQ(m->m_Color.a, 0.5f);
  EXPECT_TRUE(m->MeshShown());
  world.step(1.0f / 60.0f);
  world.step(1.0f / 60.0f);
  m->Shoot();  // within the fade: back to 0.5, no accumulation
  EXPECT_FLOAT_EQ(m->m_Color.a, 0.5f);
  for (int i = 0; i < 6; ++i) world.step(1.0f / 60.0f);
  EXPECT_TRUE(m->MeshShown());
  world.step(1.0f / 60.0f);
  EXPECT_FALSE(m->MeshShown());
  EXPECT_LT(m->m_Color.a, 0.01f);
  EXPECT_FALSE(m->LightOn());  // no light on this flash: the mesh fades alone
}

TEST_F(WeaponEffectsTest, ATracerStretchesAndNeverOutlivesItsLifetime) {
  engine::SceneObject* t = world.createObject("Tracer");
  Bullet* b = world.addComponent<Bullet>(*t);
  engine::ObjectRef tracer(t);
  world.step(1.0f / 60.0f);
  for (int i = 1; i < 59; ++i) world.step(1.0f / 60.0f);
  ASSERT_TRUE(tracer.alive());
  EXPECT_NEAR(b->SCalTmpFAc, 180.0f + 5.0f * 59, 1e-3f);
  EXPECT_NEAR(t->localScale().z, 1.0f + 100.0f * 59 / 60.0f, 1e-2f);
  EXPECT_NEAR(t->position().z, 10.0f * 59 / 60.0f, 1e-3f);
  world.step(1.0f / 60.0f);
  world.step(1.0f / 60.0f);
  EXPECT_FALSE(tracer.alive());
}

TEST_F(WeaponEffectsTest, BulletsLeftShowInShortestDecimalOnBothLabels) {
  BuildRig();
  engine::Text* r = world.addComponent<engine::Text>(*world.createObject("BulletsR"));
  engine::Text* l = world.addComponent<engine::Text>(*world.createObject("BulletsL"));
  menu->m_TxtRemainingBulletsR = engine::Ref<engine::Text>(r);
  menu->m_TxtRemainingBulletsL = engine::Ref<engine::Text>(l);
  Activate();
  Gun().Magzine.u_Current = 30.5f;
  frames(17);
  manager->OnFireBtnDown();
  frame();
  EXPECT_EQ(r->text, "29.5");
  EXPECT_EQ(l->text, "29.5");
  Gun().Magzine.u_Current = 30.0f;
  frames(5);
  EXPECT_EQ(r->text, "28");
}

}  // namespace
