// The shipped battlefields' scenery against their paths, in the physics the hostiles look with:
// nothing meets a soldier's or a tank's look-ahead along its way, each post's cover stands
// between the post and the firing position, and window panes take a shot before their wall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "game/core/environment_manager.h"
#include "game/core/level_data.h"
#include "shipped_game.h"

namespace {

bool isUnder(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o; o = o->parent()) {
    if (o == root) return true;
  }
  return false;
}

std::vector<engine::Vec3> points(const Path& p) {
  std::vector<engine::Vec3> out;
  for (const WayPoint& w : p.m_wayPointList) out.push_back(w.wayPointLocation->position());
  return out;
}

class BattlefieldScenery : public ShippedGame, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    playLevel(GetParam(), 0);
    env = EnvironmentManager::instance->m_selectedEnvironment;
    scenery = env->m_environmentParent.get();
    ASSERT_TRUE(scenery && scenery->activeInHierarchy());
  }

  // The scenery part the line from a to b meets first, or null; hostiles already on the field
  // do not count.
  engine::SceneObject* sceneryOn(const engine::Vec3& a, const engine::Vec3& b) {
    engine::RaycastHit hit;
    if (!physics.linecast(a, b, engine::kDefaultRaycastLayers, &hit)) return nullptr;
    return isUnder(hit.object, scenery) ? hit.object : nullptr;
  }

  // A look-ahead of `reach` metres at `height` along every leg of the path, and past its end.
  void expectClearWay(const Path& path, float height, float reach, const std::string& what) {
    const std::vector<engine::Vec3> p = points(path);
    const engine::Vec3 up(0, height, 0);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      const engine::Vec3 along = glm::normalize(p[i + 1] - p[i]);
      if (engine::SceneObject* o = sceneryOn(p[i] + up, p[i + 1] + up + along * reach)) {
        ADD_FAILURE() << what << " leg " << i << " meets " << o->name();
      }
    }
  }

  EnvironmentClass* env = nullptr;
  engine::SceneObject* scenery = nullptr;
};

TEST_P(BattlefieldScenery, SoldiersAndTanksFindTheirWaysClearAtTheHeightTheyLookAhead) {
  // Soldiers look 3 m ahead at 1 m up, tanks 10 m; the cover walls stay under that height.
  for (size_t i = 0; i < env->m_enemyPaths.size(); ++i) {
    expectClearWay(env->m_enemyPaths[i], 1.0f, 3.0f, "soldier path " + std::to_string(i));
  }
  for (size_t i = 0; i < env->m_tankPaths.size(); ++i) {
    expectClearWay(env->m_tankPaths[i], 1.0f, 10.0f, "tank road " + std::to_string(i));
  }
}

TEST_P(BattlefieldScenery, EachPostFiresFromBehindCoverThatStopsShotsBothWays) {
  const engine::Vec3 firing = scenery->position() + engine::Vec3(0, 0.5f, 0);
  int posts = 0;
  for (size_t i = 0; i < env->m_enemyPaths.size(); ++i) {
    for (const WayPoint& w : env->m_enemyPaths[i].m_wayPointList) {
      if (w.bulletsToFire == 0) continue;  // a step out past the wall's end
      ++posts;
      const engine::Vec3 post = w.wayPointLocation->position() + engine::Vec3(0, 0.5f, 0);
      engine::SceneObject* out = sceneryOn(post, firing);
      engine::SceneObject* in = sceneryOn(firing, post);
      ASSERT_TRUE(out && in) << "path " << i << ": no cover at " << post.x << ", " << post.z;
      EXPECT_LT(glm::distance(post, out->position()), 2.5f) << "the cover is the post's own";
      EXPECT_TRUE(out->tagName() == "Dirt" || out->tagName() == "Wood") << out->tagName();
    }
  }
  EXPECT_GE(posts, 16);
}

TEST_P(BattlefieldScenery, WindowPanesTakeAShotBeforeTheWallBehindThem) {
  std::vector<engine::SceneObject*> panes;
  std::vector<engine::SceneObject*> open{scenery};
  while (!open.empty()) {
    engine::SceneObject* o = open.back();
    open.pop_back();
    if (o->tagName() == "Glass") panes.push_back(o);
    for (engine::SceneObject* c : o->children()) open.push_back(c);
  }
  ASSERT_FALSE(panes.empty());
  for (engine::SceneObject* pane : panes) {
    // A pane is thinnest across its face; its outside is the side away from its building.
    const engine::Vec3 s = pane->localScale();
    engine::Vec3 across = s.x < s.y && s.x < s.z ? pane->right() : (s.y < s.z ? pane->up() : pane->forward());
    if (glm::dot(pane->position() - pane->parent()->position(), across) < 0.0f) across = -across;
    engine::SceneObject* first = sceneryOn(pane->position() + across * 3.0f, pane->position() - across * 0.5f);
    ASSERT_NE(first, nullptr) << pane->name();
    EXPECT_EQ(first, pane) << pane->parent()->name() << "/" << pane->name() << " is behind " << first->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, BattlefieldScenery, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string("Battlefield") + std::to_string(info.param + 1); });

}  // namespace
