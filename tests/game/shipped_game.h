#pragma once
// A fixture on the shipped content: the menu scene with its persistent root (rig, HUD, level
// controller), its physics, an in-memory save store and the input, with frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/services.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/key_value_store.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"

class ShippedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptGlobal::ResetToStartValues();
    store = engine::KeyValueStore::openInMemory();
    content = std::make_unique<engine::ContentLibrary>(world, REDOUBT_CONTENT_DIR);
    engine::services() = engine::Services{store.get(), content.get(), nullptr};
    ASSERT_TRUE(content->loadProject());
    world.setSceneSource(content.get());
    world.loadScene(0);
    ASSERT_TRUE(world.performPendingLoad());
    frame();
  }
  void TearDown() override { engine::services() = engine::Services{}; }

  // Loads the gameplay scene with a level; the gameplay panel is selected on load.
  void playLevel(int env, int level) {
    ScriptGlobal::g_SelectedEnvironment = env;
    ScriptGlobal::g_SelectedLevel = level;
    world.loadScene(1);
    frame();
    frame();
  }
  void selectPanel(EnumMenus m) { MenuManager::instance->SelectMenu(m); }
  void frame() {
    input.beginFrame();
    world.step(kFrame);
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) frame();
  }
  engine::SceneObject* find(const char* path) const { return world.findObject(path); }

  static constexpr float kFrame = 1.0f / 60.0f;
  engine::Input input;
  engine::World world;
  engine::PhysicsWorld physics{world};
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<engine::ContentLibrary> content;
};
