// The stored graphics level is applied once the store opens, before the first scene and before
// the window is made: the window's depth buffer depends on the render scale it gives.
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/application.h"
#include "engine/app/services.h"
#include "engine/render/render_scale.h"
#include "engine/store/key_value_store.h"

namespace {

TEST(GraphicsLevelAtStart, TheStoredLevelGivesTheRenderScaleBeforeAnySceneLoads) {
  struct Case {
    std::optional<int> stored;
    float scale;
  };
  // Absent or naming no level: HIGH.
  const Case cases[] = {{std::nullopt, 1.0f}, {0, 1.0f}, {1, 0.75f}, {2, 0.5f}, {3, 1.0f}, {-1, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-100));
    auto store = engine::KeyValueStore::openInMemory();
    if (c.stored) store->setInt("GraphicsQuality", *c.stored);
    engine::services() = engine::Services{store.get(), nullptr, nullptr};
    engine::setRenderScale(0.25f);
    for (auto& hook : engine::appHooks().storeOpened) hook();
    EXPECT_EQ(engine::renderScale(), c.scale);
  }
  engine::services() = engine::Services{};
  engine::setRenderScale(1.0f);
}

}  // namespace
