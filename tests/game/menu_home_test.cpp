// Home from a level: the persistent root is destroyed and the menu scene builds one afresh, whose
// level controller alone takes the next level to its display, once.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "shipped_game.h"

namespace {

class MenuHome : public ShippedGame {
 protected:
  int roots(const char* name) const {
    const auto& r = world.roots();
    return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const engine::SceneObject* o) { return o->name() == name; }));
  }
  void loadPending() {
    world.performPendingLoad();
    frame();
    frame();
  }
};

TEST_F(MenuHome, HomeRebuildsTheRootAndOneLevelControllerTakesTheNextLevel) {
  playLevel(0, 0);
  ASSERT_EQ(roots("PersistentRoot"), 1);
  MenuManager::instance->gunNo = 3;  // a mark the fresh component will not carry
  MenuManager::instance->OnBtnHomeClick();
  loadPending();
  EXPECT_EQ(world.activeScene().buildIndex, 0);
  EXPECT_EQ(roots("PersistentRoot"), 1);
  ASSERT_TRUE(MenuManager::instance.alive());
  EXPECT_EQ(MenuManager::instance->gunNo, 0) << "a fresh menu component";
  EXPECT_EQ(MenuManager::instance->m_SelectedMenu, EnumMenus::MainMenu);

  engine::LogCapture log;
  MenuManager::instance->btnSelectLevel(1);
  loadPending();
  EXPECT_EQ(MenuManager::instance->m_SelectedMenu, EnumMenus::GamePlay);
  EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "OnSceneLoaded: GamePlay"), 1);
  EXPECT_EQ(roots("PersistentRoot"), 1);
}

}  // namespace
