/*
 * Start reads the stored choice and its stats, numbers the guns and raises the chosen one through
 * SelectWeapon; from then on m_SelecedWeapon is the gun that the button handlers act on. The
 * handlers mostly write m_State or m_PrevState of that gun, and each does nothing while no gun is
 * selected. Guns get pointers to the spread fields here through HandRack, and update reads the
 * spread each frame to move the crosshair.
 */
#include "game/weapons/weapon_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/script_global.h"
#include "game/core/update_order.h"
#include "game/hud/ui_manager.h"
#include "game/weapons/player_link.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_sounds.h"
#include "game/core/singleton.h"

using State = Weapon::EnumWeaponStates;

engine::Ref<WeaponManager> WeaponManager::instance_;

REDOUBT_COMPONENT(WeaponManager) {
  t.updateOrder(update_order::kCrosshair);
  t.field("m_SelectWeapoNInd", &WeaponManager::m_SelectWeapoNInd);
  t.field("m_Weapons", &WeaponManager::m_Weapons);
  t.field("m_BulletHitMetal", &WeaponManager::m_BulletHitMetal);
  t.field("m_BulletHitWood", &WeaponManager::m_BulletHitWood);
  t.field("m_BulletHitConcrete", &WeaponManager::m_BulletHitConcrete);
  t.field("m_BulletHitDirt", &WeaponManager::m_BulletHitDirt);
  t.field("m_BulletHitGlass", &WeaponManager::m_BulletHitGlass);
  t.field("m_BulletHitEnemy", &WeaponManager::m_BulletHitEnemy);
  t.field("m_CrossHairScale", &WeaponManager::m_CrossHairScale);
  t.field("m_CrossHairScaleMin", &WeaponManager::m_CrossHairScaleMin);
  t.field("m_CrossHairScaleMax", &WeaponManager::m_CrossHairScaleMax);
  t.field("m_CrossHairLerpSpeed", &WeaponManager::m_CrossHairLerpSpeed);
  t.field("m_SelecedWeapon", &WeaponManager::m_SelecedWeapon);
  t.method("SelectWeapon", &WeaponManager::SelectWeapon);
  t.method("OnFireBtnDown", &WeaponManager::OnFireBtnDown);
  t.method("OnFireBtnUp", &WeaponManager::OnFireBtnUp);
  t.method("OnReloadBtnDown", &WeaponManager::OnReloadBtnDown);
  t.method("OnBtnSwitchWeapon", &WeaponManager::OnBtnSwitchWeapon);
}

WeaponManager* WeaponManager::Instance() { return CachedInstance(instance_); }

namespace {
// The constant exists for its initialiser, which installs the lookup before any scene loads;
// Instance() itself runs only when the lookup is called.
const bool kGunStatsInstalled = GunStats::InstallLookup([]() -> GunStats* { return WeaponManager::Instance(); });
}

// Null also covers a slot whose object is gone or carries no Weapon, so callers must test the
// result even for an index in range.
Weapon* WeaponManager::WeaponAt(int i) const {
  if (i < 0 || i >= static_cast<int>(m_Weapons.size())) return nullptr;
  engine::SceneObject* o = m_Weapons[static_cast<size_t>(i)].get();
  return o ? o->getComponent<Weapon>() : nullptr;
}

void WeaponManager::start() {
  // The menus load the saved state in their own start, which may come after this one: read the
  // equipped gun and its stats here too, so the stored gun comes up whatever the order.
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
    // The order matters: ReadGunStat builds its keys from g_SelectedGun, so the equipped gun must
    // be known before its stats are read.
    prefs->GetLastSelectedGun();
    prefs->GetGunStats();
  }
  m_SelectWeapoNInd = ScriptGlobal::g_SelectedGun;
  // Runs before the selection so that each gun already has its number and rack when one of them
  // enters Ready.
  SetWeaponIndex();
  SelectWeapon(m_SelectWeapoNInd);
}

void WeaponManager::update() { SetCrossHairSize(); }

void WeaponManager::SetWeaponIndex() {
  for (int i = 0; i < WeaponCount(); ++i) {
    if (Weapon* w = WeaponAt(i)) {
      w->m_GunIndex = i;
      HandRack(*w);
    }
  }
}

void WeaponManager::SelectWeapon(int ind) {
  Weapon* w = WeaponAt(ind);
  // Checked before anything is switched off, so a bad index leaves the current gun active.
  if (!w) {
    engine::logWarning("SelectWeapon: no gun ", ind, " among ", WeaponCount(), "; the selection is unchanged");
    return;
  }
  for (const engine::ObjectRef& o : m_Weapons) {
    if (engine::SceneObject* g = o.get()) g->setActive(false);
  }
  w->object().setActive(true);
  // Handed over again on each selection, so the raised gun sees m_Weapons as it is now; both this
  // and m_SelecedWeapon are set before the gun enters Ready.
  HandRack(*w);
  m_SelecedWeapon = engine::Ref<Weapon>(w);
  w->SetState(State::Ready);
  PlayGunSound(w->m_ReadySoundType, GunSoundSource::WeaponHandling);
}

void WeaponManager::HandRack(Weapon& w) {
  Weapon::Rack& r = w.m_Rack;
  r.holder = engine::Ref<engine::Component>(this);
  r.guns.clear();
  // Empty slots go in as null entries instead of being skipped, which keeps positions in guns
  // equal to the gun numbers.
  for (int i = 0; i < WeaponCount(); ++i) r.guns.emplace_back(WeaponAt(i));
  // These point into this component, so a gun must not use them once the manager is gone.
  r.crossHairScale = &m_CrossHairScale;
  r.crossHairScaleMin = &m_CrossHairScaleMin;
  r.crossHairScaleMax = &m_CrossHairScaleMax;
}

void WeaponManager::OnFireBtnDown() {
  Weapon* w = m_SelecedWeapon.get();
  // An empty magazine ignores the press entirely: no slowing down, no shot after a reload.
  if (!w || w->MagazineEmpty()) return;
  PlayerLink::ResetRunAnimCounter();
  // A press while running only drops the player to a walk; the shot takes another press.
  if (PlayerLink::IsState(PlayerStates::RUN)) {
    PlayerLink::SetPlayerState(PlayerStates::WALK);
    return;
  }
  switch (w->m_State) {
    case State::Ready:
    case State::Reload: w->m_PrevState = State::Fire; break;  // fires when that state ends
    case State::None: w->SetState(State::Fire); break;
    case State::Fire:
    case State::Hide: break;
  }
}

void WeaponManager::OnFireBtnUp() {
  Weapon* w = m_SelecedWeapon.get();
  if (!w) return;
  switch (w->m_State) {
    case State::Ready:
    // Takes back a shot queued by OnFireBtnDown: press and release during a reload, and
    // m_PrevState goes Fire, then None, so nothing fires when it ends.
    case State::Reload: w->m_PrevState = State::None; break;
    case State::Fire: w->SetState(State::None); break;
    case State::None:
    case State::Hide: break;
  }
  // The next press may fire at once: quick taps can beat the fire rate.
  w->m_ConuterFireRate = w->FireRate.u_Current;
}

void WeaponManager::OnReloadBtnDown() {
  Weapon* w = m_SelecedWeapon.get();
  // A second press does not restart a running reload, and a gun that has fired nothing since its
  // last one has nothing to refill.
  if (!w || w->m_State == State::Reload || w->m_BulletsFired < 1) return;
  // The count is reset when the reload ends.
  w->SetState(State::Reload);
  PlayGunSound(w->m_ReloadSoundType, GunSoundSource::WeaponHandling);
}

void WeaponManager::OnBtnSwitchWeapon() {
  Weapon* w = m_SelecedWeapon.get();
  // Switching starts only from rest, so it cannot cut off a shot, a reload or a raise. This only
  // begins the Hide; m_SelecedWeapon stays the same here.
  if (!w || w->m_State != State::None) return;
  w->SetState(State::Hide);
  PlayGunSound(EnumSounds::SWITCH_WEAPON, GunSoundSource::WeaponHandling);
}

void WeaponManager::SetCrossHairSize() {
  UIManager* ui = UIManager::Instance();
  engine::SceneObject* cross = ui ? ui->m_CrossHair.get() : nullptr;
  engine::SceneObject* ref = ui ? ui->m_CrossHairRef.get() : nullptr;
  if (!cross || !ref) return;
  // Spreading to the maximum runs four times faster than closing.
  float k = m_CrossHairScale == m_CrossHairScaleMax ? 4.0f : 1.0f;
  ref->setLocalScale(engine::Vec3(m_CrossHairScale));
  // With speed 7 and a 0.02 s frame, t is 0.14 when closing and 0.56 when spreading. A 0.05 s
  // frame would give 1.4 when spreading; the clamp makes that 1, so a piece lands on its target
  // instead of overshooting.
  float t = std::clamp(k * engine::deltaTime() * m_CrossHairLerpSpeed, 0.0f, 1.0f);
  const int n = cross->childCount();
  for (int i = 0; i < n; ++i) {
    engine::SceneObject* piece = cross->child(i);
    // Pieces and targets pair up by child index, so both objects need the same child order; pieces
    // beyond the reference's last child stay put.
    engine::SceneObject* target = ref->child(i);
    if (!target) break;
    engine::Vec3 from = piece->position();
    piece->setPosition(from + (target->position() - from) * t);
  }
}
