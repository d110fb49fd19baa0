// One frame of the shipped game with the active gun firing every frame (state behaviour, aiming
// ray, a shot with tracer, muzzle flash and impact), beside the same frame with the trigger
// released; and committed writes of a gun stat through the save component.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "alloc_counter.h"
#include "engine/app/services.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/store/key_value_store.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

namespace {

// The menu scene with its persistent root, on the gameplay panel, with a main camera looking
// down +Z at a concrete wall 20 m ahead and the equipped gun able to fire on every frame for as
// long as the run lasts.
struct Battle {
  engine::World world;
  engine::PhysicsWorld physics{world};
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openInMemory();
  engine::ContentLibrary content{world, REDOUBT_CONTENT_DIR};
  Weapon* gun = nullptr;
  engine::SceneObject* wall = nullptr;

  Battle() {
    ScriptGlobal::ResetToStartValues();
    engine::services() = engine::Services{store.get(), &content, nullptr};
    content.loadProject();
    world.setSceneSource(&content);
    world.loadScene(0);
    world.performPendingLoad();
    engine::SceneObject* cam = world.createObject("BenchCamera");
    cam->setTag("MainCamera");
    world.addComponent<engine::Camera>(*cam);
    wall = world.createObject("Wall");
    wall->setTag("Concrete");
    wall->setPosition({0, 0, 20});
    world.addComponent<engine::BoxCollider>(*wall)->size = engine::Vec3(40, 40, 1);
    step();
    MenuManager::instance->SelectMenu(EnumMenus::GamePlay);
    gun = WeaponManager::Instance()->m_SelecedWeapon.get();
    gun->Magzine.u_Current = 1e9f;
    gun->FireRate.u_Current = 0.0f;
    for (int i = 0; i < 120; ++i) step();  // raised, and two seconds of effects in flight
  }
  ~Battle() { engine::services() = engine::Services{}; }
  // The impact marks have no timed removal of their own yet: one goes each frame, as its timer
  // would take it, so the count stays steady.
  void step() {
    world.step(1.0f / 60.0f);
    if (wall->childCount() > 60) world.destroy(wall->child(0));
  }
};

void RunFrames(benchmark::State& state, bool firing) {
  Battle b;
  if (firing) WeaponManager::Instance()->OnFireBtnDown();
  for (int i = 0; i < 120; ++i) b.step();  // steady state: as many tracers leave as arrive
  int fired = b.gun->m_BulletsFired;
  uint64_t before = bench::allocStats().allocations;
  for (auto _ : state) b.step();
  const uint64_t allocations = bench::allocStats().allocations - before;
  double frames = static_cast<double>(state.iterations());
  bench::requireNoAllocations(state, allocations);
  state.counters["shots_per_frame"] = (b.gun->m_BulletsFired - fired) / frames;
  state.counters["objects"] = static_cast<double>(b.world.objectCount());
}

void BM_GunFrameFiring(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_GunFrameFiring)->Unit(benchmark::kMicrosecond);

void BM_GunFrameTriggerReleased(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_GunFrameTriggerReleased)->Unit(benchmark::kMicrosecond);

// 1,000 upgrades' worth of writes, each its own committed transaction on a file store (the bare
// store write is measured in key_value_store_bench.cpp).
void BM_GunStatSaveCommitted(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / engine::concat("redoubt-weapon-bench-", getpid());
  fs::remove_all(folder);
  {
    engine::World world;
    auto store = engine::KeyValueStore::open((folder / "save.db").string());
    engine::services() = engine::Services{store.get(), nullptr, nullptr};
    engine::SceneObject* rig = world.createObject("Weapons");
    auto* wm = world.addComponent<WeaponManager>(*rig);
    engine::SceneObject* g = world.createObject("Gun", rig);
    Weapon* gun = world.addComponent<Weapon>(*g);
    wm->m_Weapons.push_back(engine::ObjectRef(g));
    auto* prefs = world.addComponent<PlayerPrefsManager>(*world.createObject("Prefs"));
    ScriptGlobal::g_SelectedGun = 0;
    int i = 0;
    for (auto _ : state) {
      gun->Damage.u_Current = static_cast<float>(++i);
      prefs->SetPlayerPrefValue(PlayerPrefsManager::EnumPlayerPrefs::Damage);
    }
    engine::services() = engine::Services{};
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_GunStatSaveCommitted)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
