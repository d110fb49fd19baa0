// MenuManager: the gun upgrades — five stats of the equipped gun, three tiers each — and the
// in-game zoom sliders that the zoom stat bounds.
#include <array>
#include <string>
#include <vector>

#include "engine/app/services.h"
#include "engine/core/scene_object.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/prefs_store.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/hud/ui_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

using Prefs = PlayerPrefsManager::EnumPlayerPrefs;

// One stat's shop data: the tier prices, and the steps of tier 1, of tier 2 (after level 0 or
// after level 1) and of tier 3 (after level 0, 1 or 2).
struct StatUpgrade {
  UpGrading Weapon::*stat;
  std::vector<engine::ObjectRef> MenuManager::*tiers;
  Prefs valueKey, levelKey;
  std::array<int, 3> prices;
  float tier1;
  std::array<float, 2> tier2;
  std::array<float, 3> tier3;
  const char* title;
};

namespace {

constexpr float kRate1 = 0.005f, kRate2 = 0.01f, kRate3 = 0.015f;

const StatUpgrade kMagzine{&Weapon::Magzine, &MenuManager::upgradeMagzine, Prefs::MagzineSize, Prefs::magU, {100, 200, 300},
                           25, {50, 25}, {100, 75, 50}, "Magazine Size Upgraded Successfully"};
const StatUpgrade kRange{&Weapon::Range, &MenuManager::upgradeRange, Prefs::Range, Prefs::rangeU, {200, 400, 600},
                         25, {50, 25}, {100, 75, 50}, "Effective Range Upgraded Successfully"};
const StatUpgrade kFireRate{&Weapon::FireRate, &MenuManager::upgradeFireRate, Prefs::FireRate, Prefs::frU, {150, 300, 450},
                            -kRate1, {-kRate2, -kRate1}, {-kRate3, -kRate2, -kRate1}, "Fire Rate Upgraded Successfully"};
const StatUpgrade kZoom{&Weapon::Zoom, &MenuManager::upgradeZoom, Prefs::Zoom, Prefs::zoomU, {100, 250, 500},
                        -8, {-12, -8}, {-20, -12, -8}, "Scope Zoom Upgraded Successfully"};
const StatUpgrade kDamage{&Weapon::Damage, &MenuManager::upgradeDamage, Prefs::Damage, Prefs::damU, {250, 500, 750},
                          25, {50, 25}, {100, 75, 50}, "Bullet Damage Upgraded Successfully"};

engine::Button* TierButton(const std::vector<engine::ObjectRef>& tiers, size_t i) {
  engine::SceneObject* o = i < tiers.size() ? tiers[i].get() : nullptr;
  return o ? o->getComponent<engine::Button>() : nullptr;
}

bool Interactable(const std::vector<engine::ObjectRef>& tiers, size_t i) {
  const engine::Button* b = TierButton(tiers, i);
  return b && b->interactable;
}

// Only the alpha of a caption's colour changes.
void SetCaptionAlpha(const engine::ObjectRef& tier, float alpha) {
  engine::SceneObject* o = tier.get();
  if (!o) return;
  std::vector<engine::Text*> captions;
  o->getComponentsInChildren<engine::Text>(captions, true);
  for (engine::Text* t : captions) t->color.a = alpha;
}

engine::Slider* SliderOn(const engine::ObjectRef& o) {
  engine::SceneObject* s = o.get();
  return s ? s->getComponent<engine::Slider>() : nullptr;
}

}  // namespace

void MenuManager::BuyTier(const StatUpgrade& up, int btnNo) {
  if (btnNo < 0 || btnNo > 2) return;
  WeaponManager* wm = WeaponManager::Instance();
  Weapon* gun = wm ? wm->WeaponAt(ScriptGlobal::g_SelectedGun) : nullptr;
  if (!gun) return;
  UpGrading& s = gun->*up.stat;
  s.u_Price = up.prices[static_cast<size_t>(btnNo)];
  const bool magazine = up.stat == &Weapon::Magzine;
  if (s.u_Price >= ScriptGlobal::g_UserCash) {
    SelectMenu(EnumMenus::Insufficientbalance);
    if (engine::Text* body = BodyText(m_PnlInsufficientBalance)) {
      body->setText("Available Cash is $" + std::to_string(ScriptGlobal::g_UserCash));
    }
    if (magazine) RemainingBullets();
    return;
  }
  // The step depends on the level the stat had, read from the tier buttons as the last refresh
  // left them.
  const std::vector<engine::ObjectRef>& tiers = this->*up.tiers;
  const bool tier1Open = Interactable(tiers, 0), tier2Open = Interactable(tiers, 1);
  float step = up.tier1;
  if (btnNo == 1) step = tier1Open ? up.tier2[0] : up.tier2[1];
  if (btnNo == 2) step = tier1Open ? up.tier3[0] : tier2Open ? up.tier3[1] : up.tier3[2];

  {
    // The cash and the stat's value and level are stored together or not at all; the shop is
    // redrawn from the store once they are.
    prefs::WriteTogether together;
    ScriptGlobal::g_UserCash -= s.u_Price;
    UpdateUserCashText();
    s.u = btnNo + 1;
    if (up.stat == &Weapon::Zoom) {
      // The live zoom follows the in-game slider and is not saved: the step goes on the upgraded
      // zoom (the stored one, or the gun's own while none is stored), so no tier paid for is lost.
      s.u_Current = UpgradedZoom(ScriptGlobal::g_SelectedGun, s.u_Current) + step;
    } else {
      s.u_Current += step;
    }
    ShowCongrats("Remaining Balance is $" + std::to_string(ScriptGlobal::g_UserCash), up.title);
    PlayAchievementSound();
    if (up.stat == &Weapon::Zoom) SetZoomSliderMinMaxValues();
    Save(up.valueKey);
    Save(up.levelKey);
  }
  SetGunInfo(ScriptGlobal::g_SelectedGun);
  if (magazine) RemainingBullets();
}

void MenuManager::UpGradeMagzine(int btnNo) { BuyTier(kMagzine, btnNo); }
void MenuManager::UpGradeRange(int btnNo) { BuyTier(kRange, btnNo); }
void MenuManager::UpGradeFireRate(int btnNo) { BuyTier(kFireRate, btnNo); }
void MenuManager::UpGradeZoom(int btnNo) { BuyTier(kZoom, btnNo); }
void MenuManager::UpGradeDamage(int btnNo) { BuyTier(kDamage, btnNo); }

void MenuManager::CheckStat(const StatUpgrade& up) {
  const std::vector<engine::ObjectRef>& tiers = this->*up.tiers;
  for (const auto& t : tiers) SetCaptionAlpha(t, 1.0f);
  WeaponManager* wm = WeaponManager::Instance();
  const Weapon* gun = wm ? wm->WeaponAt(ScriptGlobal::g_SelectedGun) : nullptr;
  if (!gun) return;
  const int u = (gun->*up.stat).u;
  if (u < 0 || u > 3) return;  // a stored level out of range: every tier stays closed, nothing dimmed
  for (size_t i = 0; i < tiers.size() && i < 3; ++i) {
    const bool bought = static_cast<int>(i) < u;
    if (engine::Button* b = TierButton(tiers, i)) b->interactable = !bought;
    if (bought) SetCaptionAlpha(tiers[i], 0.5f);
  }
}

void MenuManager::CheckMagzine() { CheckStat(kMagzine); }
void MenuManager::CheckFireRate() { CheckStat(kFireRate); }
void MenuManager::CheckDamage() { CheckStat(kDamage); }
void MenuManager::CheckRange() { CheckStat(kRange); }
void MenuManager::CheckZoom() { CheckStat(kZoom); }

void MenuManager::SetUpgradeButtonStatus() {
  for (size_t i = 0; i < 3; ++i) {
    for (const auto* tiers : {&upgradeMagzine, &upgradeFireRate, &upgradeDamage, &upgradeRange, &upgradeZoom}) {
      if (engine::Button* b = TierButton(*tiers, i)) b->interactable = false;
    }
  }
  CheckMagzine();
  CheckFireRate();
  CheckDamage();
  CheckRange();
  CheckZoom();
}

void MenuManager::SetZoomSliderMinMaxValues() {
  WeaponManager* wm = WeaponManager::Instance();
  const Weapon* gun = wm ? wm->WeaponAt(ScriptGlobal::g_SelectedGun) : nullptr;
  if (!gun) return;
  for (engine::Slider* s : {sldGPzoomL.get(), sldGPzoomR.get()}) {
    if (s) s->setRange(gun->Zoom.u_Current, s->maxValue);
  }
}

void MenuManager::ZoomSlider() {
  UIManager* ui = UIManager::Instance();
  WeaponManager* wm = WeaponManager::Instance();
  Weapon* gun = wm ? wm->WeaponAt(ScriptGlobal::g_SelectedGun) : nullptr;
  if (!ui || !gun) return;
  engine::Slider* left = SliderOn(ui->m_ZoomSldL);
  engine::Slider* right = SliderOn(ui->m_ZoomSldR);
  engine::Slider* source = ScriptGlobal::gToggleOn == 1 ? left : right;
  if (!source) return;
  gun->Zoom.u_Current = source->value();
  // The other layout's slider follows without calling back here.
  if (left) left->setValueWithoutNotify(gun->Zoom.u_Current);
  if (right) right->setValueWithoutNotify(gun->Zoom.u_Current);
  gun->Zoooom();
}

float MenuManager::UpgradedZoom(int gunIndex, float fallback) const {
  engine::KeyValueStore* store = engine::services().store;
  const std::string key = PlayerPrefsManager::Key(Prefs::Zoom, gunIndex);
  if (store && store->hasKey(key)) return store->getFloat(key, fallback);
  if (gunIndex >= 0 && gunIndex < static_cast<int>(m_AuthoredZoom.size())) return m_AuthoredZoom[static_cast<size_t>(gunIndex)];
  return fallback;
}
