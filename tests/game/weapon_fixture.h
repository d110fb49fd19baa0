#pragma once
// A menu component on the gameplay panel, a weapon manager with one gun or more, and a frame
// time of 1/64 s so that clip lengths and the fire rate fall on whole frames exactly.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation.h"
#include "engine/app/services.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

class WeaponFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64.0f;
  // Clip lengths: 8, 16, 32 and 16 frames; the fire rate 4 frames.
  static constexpr float kFire = 0.125f, kReady = 0.25f, kReload = 0.5f, kHide = 0.25f;

  void SetUp() override {
    ScriptGlobal::ResetToStartValues();
    store = engine::KeyValueStore::openInMemory();
    engine::services() = engine::Services{store.get(), nullptr, nullptr};
    engine::SceneObject* canvas = world.createObject("Canvas");
    menu = world.addComponent<MenuManager>(*canvas);
    frame();  // the menu's start selects the main menu
    menu->m_SelectedMenu = EnumMenus::GamePlay;
  }
  void TearDown() override { engine::services() = engine::Services{}; }

  static engine::AnimationClip Clip(const char* name, float length) {
    engine::AnimationClip c;
    c.name = name;
    c.length = length;
    return c;
  }

  // The rig is built inactive and switched on once the guns are authored, as a scene load
  // creates them: each gun's creation sees its stats and clips.
  engine::SceneObject* BuildRig(int guns = 1) {
    rig = world.createObject("Weapons");
    rig->setActive(false);
    manager = world.addComponent<WeaponManager>(*rig);
    for (int i = 0; i < guns; ++i) {
      engine::SceneObject* g = world.createObject("Gun" + std::to_string(i), rig);
      auto* anim = world.addComponent<engine::Animation>(*g);
      anim->clips = {Clip("Fire", kFire), Clip("Ready", kReady), Clip("Reload", kReload), Clip("Hide", kHide)};
      Weapon* w = world.addComponent<Weapon>(*g);
      w->Magzine.u_Current = 30.0f;
      w->FireRate.u_Current = 4 * kDt;
      w->Range.u_Current = 100.0f;
      w->Damage.u_Current = 10.0f;
      w->Zoom.u_Current = 60.0f;
      manager->m_Weapons.push_back(engine::ObjectRef(g));
    }
    return rig;
  }
  void Activate() { rig->setActive(true); }
  Weapon& Gun(int i = 0) { return *manager->WeaponAt(i); }

  void frame() { world.step(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  engine::World world;
  std::unique_ptr<engine::KeyValueStore> store;
  MenuManager* menu = nullptr;
  WeaponManager* manager = nullptr;
  engine::SceneObject* rig = nullptr;
};
