// MenuManager: the gun shop — the equipped gun's stats, lock marks, buying and equipping.
#include <array>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_selection.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/prefs_store.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

namespace {

using Prefs = PlayerPrefsManager::EnumPlayerPrefs;

// A 32-bit float in its general decimal form (at most 7 significant digits, no trailing zeros).
std::string FloatText(float v) {
  // The longest result of %.7g, such as -1.234567e-38, fits easily, so n is also the length
  // stored. 30.0 gives "30" and 0.75 gives "0.75"; a negative n, snprintf's error result, gives an
  // empty string.
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Zoom and fire rate are shown by their upgrade level; any level past 2 reads as the top one.
int LevelRow(int u) { return u >= 0 && u <= 2 ? u : 3; }
// Both tables are indexed by LevelRow, which yields 0 to 3 for every input; a negative level also
// lands on row 3. Keep four entries in each, or that index runs past the end.
constexpr std::array<const char*, 4> kZoomCaptions = {"Zoom  \n2x", "Zoom  \n8x", "Zoom  \n12x", "Zoom  \n20x"};
constexpr std::array<const char*, 4> kFireRateCaptions = {"Fire Rate  \n50rps", "Fire Rate  \n55rps", "Fire Rate  \n57rps",
                                                          "Fire Rate  \n60rps"};
// Turns a row into a bar length: with a max of 12, rows 0 to 3 give 3, 4, 6 and 12. The steps are
// fixed shares of the max and do not follow the numbers in the captions.
float BarFraction(float max, int row) {
  switch (row) {
    case 0: return max * 0.25f;
    case 1: return max / 3.0f;
    case 2: return max * 0.5f;
    default: return max;
  }
}

void SetCaption(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->setText(text);
}

// Only the upper end moves; the slider keeps its own minValue.
void SetBarMax(const engine::Ref<engine::Slider>& bar, float max) {
  if (engine::Slider* s = bar.get()) s->setRange(s->minValue, max);
}

void SetBar(const engine::Ref<engine::Slider>& bar, float value) {
  if (engine::Slider* s = bar.get()) s->setValue(value);
}

engine::Button* ButtonOf(engine::SceneObject* o) { return o ? o->getComponent<engine::Button>() : nullptr; }

}  // namespace

// Two indices are at work: GunIndex picks the highlighted button, the 3D model and the camera's
// view, while the stats come from g_SelectedGun. btnEquipGun stores the global before it calls
// here, so both name the same gun on that path.
void MenuManager::SetGunInfo(int GunIndex) {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) prefs->GetGunStats();
  WeaponManager* wm = WeaponManager::Instance();
  if (wm) wm->m_SelectWeapoNInd = GunIndex;
  ShowSelectedLook(m_btnGuns, GunIndex);

  const Weapon* gun = wm ? wm->WeaponAt(ScriptGlobal::g_SelectedGun) : nullptr;
  if (gun) {
    SetBarMax(sldMagzine, gun->Magzine.u_Max);
    SetBarMax(sldDamage, gun->Damage.u_Max);
    SetBarMax(sldRange, gun->Range.u_Max);
    SetBarMax(sldZoom, gun->Zoom.u_Max);
    SetBarMax(sldFireRate, gun->FireRate.u_Max);
    SetCaption(m_TxtMagzine, "Magzine Size  \n" + FloatText(gun->Magzine.u_Current));
    SetBar(sldMagzine, gun->Magzine.u_Current);
    SetCaption(m_TxtDamage, "Damage  \n" + FloatText(gun->Damage.u_Current));
    SetBar(sldDamage, gun->Damage.u_Current);
    SetCaption(m_TxtRange, "Effective Range  \n" + FloatText(gun->Range.u_Current));
    SetBar(sldRange, gun->Range.u_Current);
    // The upgrade level is read here, not u_Current, because ResetValues overwrites Zoom.u_Current
    // with the zoom slider's top value.
    const int zoomRow = LevelRow(gun->Zoom.u);
    SetCaption(m_TxtZoom, kZoomCaptions[static_cast<size_t>(zoomRow)]);
    SetBar(sldZoom, BarFraction(gun->Zoom.u_Max, zoomRow));
    const int fireRow = LevelRow(gun->FireRate.u);
    SetCaption(m_TxtFireRate, kFireRateCaptions[static_cast<size_t>(fireRow)]);
    SetBar(sldFireRate, BarFraction(gun->FireRate.u_Max, fireRow));
  }

  for (size_t i = 0; i < Guns3d.size(); ++i) {
    // One model at most is visible; an index outside the list hides them all.
    if (engine::SceneObject* model = Guns3d[i].get()) model->setActive(static_cast<int>(i) == GunIndex);
  }
  // The long sniper rifle needs the wider view.
  if (engine::Camera* cam = m_CamFor3dGun.get()) cam->fieldOfView = GunIndex == 3 ? 60.0f : 45.0f;
  SetUpgradeButtonStatus();
}

// Rebuilds every lock mark from g_UnlockedGuns, so it must run after that table changes. A gun
// with no entry there counts as locked, except gun 0. The loop covers the buy buttons' list, and a
// gun beyond its end keeps its previous state.
void MenuManager::SetGunsLockStatus() {
  engine::SceneObject* guns = m_PnlGuns.get();
  // Yields null for a missing panel or an index past its last child, so the callers below need no
  // bounds check of their own.
  auto gunButton = [&](int i) { return guns && i < guns->childCount() ? ButtonOf(guns->child(i)) : nullptr; };
  engine::setSelectedControl(gunButton(ScriptGlobal::g_SelectedGun));
  WeaponManager* wm = WeaponManager::Instance();
  for (int i = 0; i < static_cast<int>(m_btnBuyGun.size()); ++i) {
    Weapon* gun = wm ? wm->WeaponAt(i) : nullptr;
    engine::Button* buy = m_btnBuyGun[static_cast<size_t>(i)].get();
    // Gun 0 is never sold.
    bool locked = i != 0 && !(i < static_cast<int>(ScriptGlobal::g_UnlockedGuns.size()) &&
                              ScriptGlobal::g_UnlockedGuns[static_cast<size_t>(i)] == 1);
    if (gun) gun->m_IsLocked = locked;
    if (buy) buy->object().setActive(locked);
    if (engine::Button* b = gunButton(i)) b->interactable = !locked;
  }
}

void MenuManager::btnBuyGun(int g) {
  // Remembered for btnGunBought, which takes no argument and buys whichever gun was offered last.
  gunNo = g;
  WeaponManager* wm = WeaponManager::Instance();
  const Weapon* gun = wm ? wm->WeaponAt(g) : nullptr;
  if (!gun) return;  // no such gun: nothing to offer
  // A price of 500 is refused with 500 in cash and offered with 501. Nothing is charged here; this
  // only chooses the popup and fills in its text.
  const int price = gun->m_WeaponPrice;
  // Affordable only with more cash than the price.
  if (price < ScriptGlobal::g_UserCash) {
    SelectMenu(EnumMenus::PopUp);
    if (engine::Text* body = BodyText(m_PnlPopUp)) body->setText("Are you sure! \n You want to buy for $" + std::to_string(price));
  } else {
    SelectMenu(EnumMenus::Insufficientbalance);
    if (engine::Text* body = BodyText(m_PnlInsufficientBalance)) body->setText("Gun Price is $" + std::to_string(price));
  }
}

void MenuManager::btnGunBought() {
  PlayAchievementSound();
  // Gun 0 is excluded because it is never sold. This check also keeps g from being negative when
  // it indexes the tables below.
  if (gunNo < 1 || gunNo > 4) return;
  const int g = gunNo;
  WeaponManager* wm = WeaponManager::Instance();
  Weapon* gun = wm ? wm->WeaponAt(g) : nullptr;
  if (!gun || g >= static_cast<int>(ScriptGlobal::g_UnlockedGuns.size())) return;
  // The cash, the owned guns and the equipped gun are stored together or not at all.
  prefs::WriteTogether together;
  // Deducted before UpdateUserCashText, which both saves the cash and redraws its labels; the
  // other order would store the old balance.
  ScriptGlobal::g_UserCash -= gun->m_WeaponPrice;
  UpdateUserCashText();
  gun->m_IsLocked = false;
  ScriptGlobal::g_UnlockedGuns[static_cast<size_t>(g)] = 1;
  // Set before SetGunsLockStatus, which makes the selected gun's button the selected control. The
  // unlock entry above must be set by then too, or the new gun would still be marked locked.
  ScriptGlobal::g_SelectedGun = g;
  Save(Prefs::GunsUnlocked);
  SetGunsLockStatus();
  if (g < static_cast<int>(m_btnBuyGun.size())) {
    if (engine::Button* buy = m_btnBuyGun[static_cast<size_t>(g)].get()) buy->object().setActive(false);
  }
  ShowCongrats("Remaining Balance is $" + std::to_string(ScriptGlobal::g_UserCash), "Bought Gun Successfully");
  // Equipping saves the last selected gun, so it has to happen while the grouped write above is
  // still in scope.
  btnEquipGun(g);
}

void MenuManager::btnEquipGun(int gn) {
  WeaponManager* manager = WeaponManager::Instance();
  // Checked before anything is stored, so a bad index leaves the previous gun equipped and saved.
  if (!manager || !manager->WeaponAt(gn)) {
    engine::logWarning("btnEquipGun: no gun ", gn);
    return;
  }
  // Everything below relies on this global: the save comes after it, and SetGunInfo reads the
  // stats through it.
  ScriptGlobal::g_SelectedGun = gn;
  Save(Prefs::LastSelectedGun);
  if (WeaponManager* wm = WeaponManager::Instance()) {
    wm->m_SelectWeapoNInd = ScriptGlobal::g_SelectedGun;
    wm->SelectWeapon(ScriptGlobal::g_SelectedGun);
  }
  SetGunInfo(ScriptGlobal::g_SelectedGun);
  PlayClickSound();
  SetZoomSliderMinMaxValues();
}

void MenuManager::OnBtnGunSelectionNextClick() { SelectMenu(EnumMenus::EnvironmentSelection); }
