/*
 * Reacts to a failed scene load by moving the menu back and running a timed message. The handler
 * registered in start() calls Show, which resets shownFor_ to 0; update() then counts it up and
 * hides the panel at the limit.
 */
#include "game/hud/load_failure_notice.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/menus/menu_manager.h"

REDOUBT_COMPONENT(LoadFailureNotice) {
  t.field("m_Panel", &LoadFailureNotice::m_Panel);
  t.field("m_Label", &LoadFailureNotice::m_Label);
  t.field("m_ShowSeconds", &LoadFailureNotice::m_ShowSeconds);
  t.method("Show", &LoadFailureNotice::Show);
}

void LoadFailureNotice::start() {
  // The world has logged the error already.
  world().onSceneLoadFailed(*this, [this](const engine::SceneInfo& requested, const std::string&) { Show(requested.name); });
}

// A second failure while the message is up sets the timer back to zero, so the newest text gets
// its full time.
void LoadFailureNotice::Show(const std::string& sceneName) {
  if (MenuManager* menu = MenuManager::instance.get()) menu->SelectMenu(EnumMenus::EnvironmentSelection);
  if (engine::SceneObject* label = m_Label.get()) {
    if (auto* text = label->getComponent<engine::Text>()) {
      text->setText(sceneName == "GamePlay" ? "The battle could not be loaded" : "That could not be loaded");
    }
  }
  if (engine::SceneObject* panel = m_Panel.get()) panel->setActive(true);
  shownFor_ = 0.0f;
}

void LoadFailureNotice::update() {
  // Below zero means hidden, so zero has to count as shown: Show starts there.
  if (shownFor_ < 0.0f) return;
  // Real time: the message goes away even where game time stands still.
  shownFor_ += engine::frameTime().unscaledDeltaTime;
  // With the default 5 seconds and frames of 0.1 s the panel goes after about 50 updates; a limit
  // of 0 hides it at the next update.
  if (shownFor_ < m_ShowSeconds) return;
  shownFor_ = -1.0f;
  if (engine::SceneObject* panel = m_Panel.get()) panel->setActive(false);
}
