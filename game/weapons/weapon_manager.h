#pragma once
// Owns the list of every player gun, keeps only the selected one active, turns the fire, reload
// and switch buttons into state changes of that gun, holds the impact templates the guns spawn,
// and moves the crosshair pieces after their reference, which spreads while the gun fires or
// reloads and narrows at rest. It loads and saves its guns' upgrade values. It lives in the
// persistent root with the player rig.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "game/core/gun_stats.h"

class Weapon;

class WeaponManager : public engine::Component, public GunStats {
 public:
  int m_SelectWeapoNInd = 0;
  std::vector<engine::ObjectRef> m_Weapons;  // position = gun number of the menus and the save data
  engine::TemplateRef m_BulletHitMetal;  // also unmatched tags and vehicles
  engine::TemplateRef m_BulletHitWood;
  engine::TemplateRef m_BulletHitConcrete;
  engine::TemplateRef m_BulletHitDirt;
  engine::TemplateRef m_BulletHitGlass;
  engine::TemplateRef m_BulletHitEnemy;
  float m_CrossHairScale = 1.5f;
  float m_CrossHairScaleMin = 1.5f;
  float m_CrossHairScaleMax = 5.5f;
  float m_CrossHairLerpSpeed = 7.0f;
  engine::Ref<Weapon> m_SelecedWeapon;

  // The cached instance, looked up in the loaded scenes when none is cached or it is gone.
  static WeaponManager* Instance();

  void start() override;
  void update() override;

  void SelectWeapon(int ind);
  void OnFireBtnDown();
  void OnFireBtnUp();
  void OnReloadBtnDown();
  void OnBtnSwitchWeapon();
  void SetCrossHairSize();
  void SetWeaponIndex();

  // The gun at position i of m_Weapons, or null when i names none.
  Weapon* WeaponAt(int i) const;
  int WeaponCount() const { return static_cast<int>(m_Weapons.size()); }

  // The guns' save data (weapon_manager_saves.cpp).
  void ReadGunStat(const char* what, Prefs valueKey, Prefs levelKey) override;
  void WriteGunStat(Prefs key) override;
  int GunCount() const override { return WeaponCount(); }

 private:
  // Hands the gun what it reads of this manager: the list and the crosshair spread.
  void HandRack(Weapon& w);

  static engine::Ref<WeaponManager> instance_;
};
