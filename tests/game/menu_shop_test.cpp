// The gun shop and its upgrades on the shipped menu scene: captions and bars by level, the
// refusal at a balance equal to the price, the totals each path of tiers reaches, dimmed
// captions, and the in-game zoom sliders of both layouts.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/hud/ui_manager.h"
#include "game/weapons/player_link.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"
#include "shipped_game.h"

namespace {

// Calls the menu's own handlers and reads the outcome back from captions, sliders, the key-value
// store and the live weapon. A purchase takes cash from ScriptGlobal, stores the new stat and
// level under keys ending in the gun's number, and updates what the menu shows. Stored and live
// values are separate, so freshGun() resets both and then has SetGunInfo redraw. Upgrades build on
// what is there, so a test that buys calls freshGun() first and then sets the cash.
class MenuShop : public ShippedGame {
 protected:
  MenuManager& menu() { return *MenuManager::instance; }
  Weapon& gun(int i) { return *WeaponManager::Instance()->WeaponAt(i); }
  std::string text(const engine::Ref<engine::Text>& t) { return t->text; }
  engine::Button& tier(std::vector<engine::ObjectRef>& tiers, int i) { return *tiers[i]->getComponent<engine::Button>(); }
  float captionAlpha(std::vector<engine::ObjectRef>& tiers, int i) {
    return tiers[i]->getComponentInChildren<engine::Text>(true)->color.a;
  }
  // Gun 0 as the scene gives it, with nothing stored.
  void freshGun() {
    for (const char* k : {"Zoom0", "zoomU0", "MagzineSize0", "magU0"}) store->deleteKey(k);
    ScriptGlobal::g_SelectedGun = 0;
    gun(0).Zoom.u_Current = 60.0f;
    gun(0).Magzine.u_Current = 12.0f;
    gun(0).Zoom.u = gun(0).Magzine.u = 0;
    menu().SetGunInfo(0);
  }
};

TEST_F(MenuShop, CaptionsAndBarsFollowTheStatsAndTheirLevels) {
  menu().SetGunInfo(0);
  EXPECT_EQ(text(menu().m_TxtMagzine), "Magzine Size  \n12");
  EXPECT_EQ(text(menu().m_TxtDamage), "Damage  \n25");
  EXPECT_EQ(text(menu().m_TxtZoom), "Zoom  \n2x");
  EXPECT_FLOAT_EQ(menu().sldZoom->value(), 15.0f) << "a quarter of the zoom bar at level 0";
  EXPECT_EQ(text(menu().m_TxtFireRate), "Fire Rate  \n50rps");
  EXPECT_FLOAT_EQ(menu().sldMagzine->maxValue, 24.0f);
  EXPECT_FLOAT_EQ(menu().sldMagzine->value(), 12.0f);
  // SetGunInfo reads the levels from the store at each call, so writing the keys and calling it
  // again is enough to show zoom level 2 and fire rate level 1.
  store->setInt("zoomU0", 2);
  store->setInt("frU0", 1);
  menu().SetGunInfo(0);
  EXPECT_EQ(text(menu().m_TxtZoom), "Zoom  \n12x");
  EXPECT_FLOAT_EQ(menu().sldZoom->value(), 30.0f);
  EXPECT_EQ(text(menu().m_TxtFireRate), "Fire Rate  \n55rps");
  EXPECT_FLOAT_EQ(menu().sldFireRate->value(), 0.3f / 3.0f);
  store->setInt("zoomU0", 9);  // out of range reads as the top level
  menu().SetGunInfo(0);
  EXPECT_EQ(text(menu().m_TxtZoom), "Zoom  \n20x");
  EXPECT_FLOAT_EQ(menu().sldZoom->value(), 60.0f);
  // The shop camera widens for the long sniper rifle only.
  EXPECT_FLOAT_EQ(menu().m_CamFor3dGun->fieldOfView, 45.0f);
  ScriptGlobal::g_UnlockedGuns[3] = 1;
  menu().btnEquipGun(3);
  EXPECT_FLOAT_EQ(menu().m_CamFor3dGun->fieldOfView, 60.0f);
  EXPECT_TRUE(menu().Guns3d[3]->activeSelf());
  EXPECT_FALSE(menu().Guns3d[0]->activeSelf());
}

// The comparison is strict: 100 against a price of 100 is refused, while 101 goes through and
// leaves 1. The refusal keeps the tier at 0; the success takes the magazine from 12 to 12 + 25 =
// 37.
TEST_F(MenuShop, AnUpgradeNeedsMoreCashThanItsPrice) {
  freshGun();
  ScriptGlobal::g_UserCash = 100;
  menu().UpGradeMagzine(0);
  EXPECT_EQ(menu().m_SelectedMenu, EnumMenus::Insufficientbalance);
  EXPECT_EQ(MenuManager::BodyText(menu().m_PnlInsufficientBalance)->text, "Available Cash is $100");
  EXPECT_EQ(gun(0).Magzine.u, 0);
  EXPECT_EQ(gun(0).Magzine.u_Price, 100) << "the price tried is kept";
  ScriptGlobal::g_UserCash = 101;
  menu().UpGradeMagzine(0);
  EXPECT_EQ(menu().m_SelectedMenu, EnumMenus::Congrat);
  EXPECT_EQ(ScriptGlobal::g_UserCash, 1);
  EXPECT_EQ(store->getInt("PlayerCash", -1), 1);
  EXPECT_EQ(MenuManager::BodyText(menu().m_PnlCongrats)->text, "Remaining Balance is $1");
  EXPECT_EQ(menu().CongratsTitleText()->text, "Magazine Size Upgraded Successfully");
  EXPECT_FLOAT_EQ(store->getFloat("MagzineSize0", 0), 37.0f);
  EXPECT_EQ(store->getInt("magU0", 0), 1);
  EXPECT_EQ(menu().m_TxtRemainingBulletsR->text, "37");
  menu().UpGradeMagzine(3);  // no such tier: nothing at all
  EXPECT_EQ(ScriptGlobal::g_UserCash, 1);
}

TEST_F(MenuShop, EachPathOfTiersReachesItsTotal) {
  struct Case {
    std::vector<int> tiers;
    float magazine, zoom;
  };
  // For the magazine only the highest tier bought counts: 25, 50 or 100, whatever came before it.
  // For the zoom the route can matter too: index 1 alone gives -12 but -16 after index 0, and all
  // three reach -24 where the top tier alone gives -20.
  const Case cases[] = {
      {{0, 1, 2}, 100, -24}, {{2}, 100, -20}, {{0, 2}, 100, -20}, {{1, 2}, 100, -20},
      {{0, 1}, 50, -16},     {{1}, 50, -12},  {{0}, 25, -8},
  };
  for (const Case& c : cases) {
    freshGun();
    ScriptGlobal::g_UserCash = 100000;
    for (int t : c.tiers) {
      menu().UpGradeMagzine(t);
      menu().UpGradeZoom(t);
    }
    SCOPED_TRACE(::testing::PrintToString(c.tiers));
    EXPECT_FLOAT_EQ(gun(0).Magzine.u_Current, 12.0f + c.magazine);
    EXPECT_FLOAT_EQ(store->getFloat("Zoom0", 0), 60.0f + c.zoom);
    // The stored level is the tier's index plus one, which leaves 0 for a gun with no upgrade.
    EXPECT_EQ(store->getInt("zoomU0", 0), c.tiers.back() + 1);
  }
}

TEST_F(MenuShop, AZoomTierAddsToTheUpgradedZoomNotTheLiveView) {
  freshGun();
  ScriptGlobal::g_UserCash = 100000;
  menu().UpGradeZoom(0);
  EXPECT_FLOAT_EQ(store->getFloat("Zoom0", 0), 52.0f);
  // A level played and left by the back button: the live view is back at no zoom.
  menu().ResetValues();
  EXPECT_FLOAT_EQ(gun(0).Zoom.u_Current, 60.0f);
  // The tier takes 8 from the stored 52 and gives 44. Starting from the live 60 would give 52
  // again and lose the first purchase.
  menu().UpGradeZoom(1);
  EXPECT_FLOAT_EQ(store->getFloat("Zoom0", 0), 44.0f) << "tier 1 is still counted";
  EXPECT_FLOAT_EQ(menu().sldGPzoomR->minValue, 44.0f);
  EXPECT_FLOAT_EQ(menu().sldGPzoomL->minValue, 44.0f);
}

// Tiers are indexed from 0, so index 1 is the second one. Buying it closes index 0 as well, though
// that was not bought, and leaves index 2 open.
TEST_F(MenuShop, BuyingTierTwoDirectlyDimsTheTiersBelowIt) {
  freshGun();
  ScriptGlobal::g_UserCash = 100000;
  menu().UpGradeRange(1);
  auto& tiers = menu().upgradeRange;
  EXPECT_FALSE(tier(tiers, 0).interactable);
  EXPECT_FALSE(tier(tiers, 1).interactable);
  EXPECT_TRUE(tier(tiers, 2).interactable);
  EXPECT_FLOAT_EQ(captionAlpha(tiers, 0), 0.5f);
  EXPECT_FLOAT_EQ(captionAlpha(tiers, 1), 0.5f);
  EXPECT_FLOAT_EQ(captionAlpha(tiers, 2), 1.0f);
  EXPECT_TRUE(tier(menu().upgradeDamage, 0).interactable) << "other stats keep their tiers";
}

TEST_F(MenuShop, TheZoomSliderOfTheShownLayoutDrivesTheZoom) {
  playLevel(0, 0);
  UIManager* ui = UIManager::Instance();
  engine::Slider* left = ui->m_ZoomSldL->getComponent<engine::Slider>();
  engine::Slider* right = ui->m_ZoomSldR->getComponent<engine::Slider>();
  // Both sliders get one range that holds the test values 40 and 50, so each can take the other's
  // value unchanged.
  left->setRange(30.0f, 60.0f);
  right->setRange(30.0f, 60.0f);
  ScriptGlobal::gToggleOn = 1;
  menu().CheckLeftRightControls();
  EXPECT_TRUE(menu().m_btnLeftHand->activeSelf());
  EXPECT_FALSE(menu().m_btnRightHand->activeSelf());
  // One change on the shown slider reaches three places: the gun's current zoom, the other
  // layout's slider and the player camera's field of view.
  left->setValue(40.0f);
  EXPECT_FLOAT_EQ(gun(0).Zoom.u_Current, 40.0f);
  EXPECT_FLOAT_EQ(right->value(), 40.0f) << "the hidden layout follows";
  EXPECT_FLOAT_EQ(PlayerLink::PlayerCameraComponent()->fieldOfView, 40.0f);
  ScriptGlobal::gToggleOn = 0;
  menu().CheckLeftRightControls();
  right->setValue(50.0f);
  EXPECT_FLOAT_EQ(gun(0).Zoom.u_Current, 50.0f);
  EXPECT_FLOAT_EQ(left->value(), 50.0f);
}

}  // namespace

// Whether the camera draws depends on the panel shown, not on how it was reached: the
// insufficient-balance panel drops it even straight after the gun selection, and going back lists
// it again.
TEST_F(MenuShop, TheShopCameraDrawsOnlyWhileTheGunSelectionShows) {
  engine::Camera* cam = menu().m_CamFor3dGun.get();
  // Searches the engine's list afresh on each call, so each step sees the state its own SelectMenu
  // left.
  auto listed = [cam] {
    const auto& all = engine::Camera::enabledCameras();
    return std::find(all.begin(), all.end(), cam) != all.end();
  };
  EXPECT_FALSE(listed()) << "the main menu is up at start";
  struct Step {
    EnumMenus menu;
    bool drawn;
  };
  for (Step s : {Step{EnumMenus::GunSelection, true}, Step{EnumMenus::Insufficientbalance, false},
                 Step{EnumMenus::GunSelection, true}, Step{EnumMenus::GamePlay, false},
                 Step{EnumMenus::Pause, false}, Step{EnumMenus::MainMenu, false}}) {
    menu().SelectMenu(s.menu);
    EXPECT_EQ(listed(), s.drawn) << static_cast<int>(s.menu);
  }
}
