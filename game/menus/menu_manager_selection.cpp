// MenuManager: the choice of environment and level.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/core/environment_manager.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"

namespace {

// Handles picking a battlefield and then a level, driven by the unlock tables and selections held
// in ScriptGlobal. Choosing an environment stores it, refreshes the level buttons' locks, scrolls
// to the furthest open level and marks the chosen button. Choosing a level checks it against
// LevelCount, stores it and loads the gameplay scene. Environment numbers are tested against the
// table of unlocked levels before they index it.
bool ValidEnvironment(int e) { return e >= 0 && e < static_cast<int>(ScriptGlobal::g_LevelsUnlockedEnvironment.size()); }

engine::Button* LevelButton(engine::SceneObject* slot) {
  return slot ? slot->getComponentInChildren<engine::Button>(true) : nullptr;
}

}  // namespace

// Also used by the gun shop for its gun buttons. The look is written straight to each button's
// image; a selected index outside the list leaves them all with the Highlighted sprite.
void MenuManager::ShowSelectedLook(const std::vector<engine::Ref<engine::Button>>& buttons, int selected) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::Button* b = buttons[i].get();
    engine::Image* img = b ? b->object().getComponent<engine::Image>() : nullptr;
    if (!img) continue;
    img->sprite = b->sprite(static_cast<int>(i) == selected ? engine::ButtonLook::Selected : engine::ButtonLook::Highlighted);
  }
}

void MenuManager::btnEnvironmentSelection(int en) {
  if (!ValidEnvironment(en)) {
    engine::logWarning("btnEnvironmentSelection: no environment ", en);
    return;
  }
  // Stored first, because SetLevelsLockStatus takes the environment from this global and not from
  // an argument.
  ScriptGlobal::g_SelectedEnvironment = en;
  SetLevelsLockStatus();
  LastActiveLevelInView(en);
  ShowSelectedLook(m_btnEnvironment, en);
}

void MenuManager::btnSelectEnvironment() { PlayClickSound(); }

void MenuManager::SetEnvironmentButtonStatus() {
  for (size_t i = 0; i < m_btnEnvironment.size(); ++i) {
    // Only the value 1 counts as open; a button with no entry in the table stays locked. Its
    // unlock button shows exactly when it is locked.
    const bool open = i < ScriptGlobal::g_UnlockedEnvironments.size() && ScriptGlobal::g_UnlockedEnvironments[i] == 1;
    if (engine::Button* b = m_btnEnvironment[i].get()) b->interactable = open;
    if (i < m_btnUnlockEnv.size()) {
      if (engine::Button* u = m_btnUnlockEnv[i].get()) u->object().setActive(!open);
    }
  }
}

void MenuManager::OnBtnUnlockEnvironment(int b) {
  if (b == 1 || b == 2) {
    // The environment opens only when the video's reward arrives.
    if (engine::Text* t = m_txtPopUpVidTitleEnv.get()) t->setText("Watch Video ADs To Unlock");
    SelectMenu(EnumMenus::PnlPopUpVideoAdEnv);
    ScriptGlobal::g_UnlockE = b;
  } else if (b == 0) {
    ScriptGlobal::g_UnlockedEnvironments[0] = 1;
    btnEnvironmentSelection(1);
    SetEnvironmentButtonStatus();
  }
}

void MenuManager::SetLevelsLockStatus() {
  engine::SceneObject* levels = m_PnlLevels.get();
  if (!levels || !ValidEnvironment(ScriptGlobal::g_SelectedEnvironment)) return;
  const int open = ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(ScriptGlobal::g_SelectedEnvironment)];
  for (int i = 0; i < levels->childCount(); ++i) {
    engine::Button* button = LevelButton(levels->child(i));
    if (!button) continue;
    // The table holds the index of the last open level, not a count: 0 opens level 0 alone, 3
    // opens levels 0 to 3.
    const bool isOpen = i <= open;
    button->interactable = isOpen;
    // The caption is the first label under the button.
    for (engine::SceneObject* c : button->object().children()) {
      if (engine::Text* caption = c->getComponentInChildren<engine::Text>(true)) {
        caption->object().setActive(isOpen);
        break;
      }
    }
  }
}

void MenuManager::LastActiveLevelInView(int en) {
  engine::SceneObject* levels = m_PnlLevels.get();
  engine::ScrollView* view = scrollRect.get();
  if (!levels || !view || levels->childCount() == 0 || !ValidEnvironment(en)) return;
  // The unlocked index can exceed the buttons: 12 with 10 buttons becomes 9. The early return on
  // an empty panel matters here, since std::clamp must not get an upper bound below its lower one.
  const int v = std::clamp(ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(en)], 0, levels->childCount() - 1);
  engine::Button* button = LevelButton(levels->child(v));
  const int s = button ? button->object().siblingIndex() : v;
  engine::SceneObject* content = view->content.get();
  const int n = content ? content->childCount() : levels->childCount();
  if (n <= 0) return;
  // The first button gives 1.0 and later ones less: index 4 of 10 gives 0.6, index 9 gives 0.1.
  // The check on n above prevents a division by zero.
  view->verticalNormalizedPosition = 1.0f - static_cast<float>(s) / static_cast<float>(n);
}

// Gives 0 when neither source exists; btnSelectLevel then refuses every level, and
// ClampSelectedLevel changes nothing.
int MenuManager::LevelCount() const {
  // The level data when the gameplay scene is loaded, else the level buttons, which cover it.
  if (const EnvironmentManager* env = EnvironmentManager::instance.get()) {
    const int e = ScriptGlobal::g_SelectedEnvironment;
    if (e >= 0 && e < static_cast<int>(env->m_environmentClasses.size())) {
      return static_cast<int>(env->m_environmentClasses[static_cast<size_t>(e)].m_levelClasses.size());
    }
  }
  const engine::SceneObject* levels = m_PnlLevels.get();
  return levels ? levels->childCount() : 0;
}

// With 10 levels, a selected level of 12 becomes 9 and -1 becomes 0. The level is a reference, so
// the correction lands in the global itself.
void MenuManager::ClampSelectedLevel() {
  const int n = LevelCount();
  int& level = ScriptGlobal::g_SelectedLevel;
  if (n <= 0 || (level >= 0 && level < n)) return;
  const int held = level < 0 ? 0 : n - 1;
  engine::logWarning("the chosen level ", level, " does not exist; level ", held, " is played");
  level = held;
}

void MenuManager::btnSelectLevel(int ln) {
  if (ln < 0 || ln >= LevelCount()) {
    engine::logWarning("btnSelectLevel: no level ", ln, " in environment ", ScriptGlobal::g_SelectedEnvironment);
    return;
  }
  // The level must be stored before the scene load, since it is passed on only through this
  // global.
  ScriptGlobal::g_SelectedLevel = ln;
  SelectMenu(EnumMenus::Loading);
  world().loadScene(1);
  PlayClickSound();
}
