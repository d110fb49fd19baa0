#include "game/bot/bot_menus.h"

#include <algorithm>
#include <string_view>

#include "engine/ads/ad_video_screen.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/daily_rewards_interface.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"

namespace bot {
namespace {

constexpr int kTapFinger = 8;  // apart from the look finger, and from the mouse's finger 0
// A player reads a panel before tapping, and panels grow in: the wait after a panel shows and
// after each tap.
constexpr double kSettleSeconds = 0.75;
constexpr int kDragFrames = 12;
constexpr float kDragShare = 0.8f;  // of the list's height (or width) per drag at most

struct Road {
  enum class Finger { Up, Tapping, Dragging };
  Finger finger = Finger::Up;
  engine::Vec2 at{0.0f};
  engine::Vec2 dragStep{0.0f};
  int dragFramesLeft = 0;
  EnumMenus panel = EnumMenus::None;
  double panelSince = 0.0;
  double lastTap = -1e9;
  bool environmentTapped = false;  // another battlefield, on this showing of the panel
  bool videoUp = false;
  double videoSince = 0.0;
};

Road& R() {
  static Road r;
  return r;
}

engine::SceneObject* PanelObject(const MenuManager& m, EnumMenus which) {
  switch (which) {
    case EnumMenus::MainMenu: return m.m_PnlMainMenu.get();
    case EnumMenus::GunSelection: return m.m_PnlGunSelection.get();
    case EnumMenus::EnvironmentSelection: return m.m_PnlEnvironmentSelection.get();
    case EnumMenus::Settings: return m.m_PnlSettings.get();
    case EnumMenus::Pause: return m.m_PnlPause.get();
    case EnumMenus::GameComplete: return m.m_PnlGameComplete.get();
    case EnumMenus::GameOver: return m.m_PnlGameOver.get();
    case EnumMenus::Quit: return m.m_PnlQuit.get();
    case EnumMenus::DailyRewards: return m.m_PnlDailyRewards.get();
    case EnumMenus::PopUp: return m.m_PnlPopUp.get();
    case EnumMenus::Congrat: return m.m_PnlCongrats.get();
    case EnumMenus::Insufficientbalance: return m.m_PnlInsufficientBalance.get();
    case EnumMenus::PnlPopUpVideoAd: return m.m_PnlPopUpVideoAd.get();
    case EnumMenus::PnlPopUpVideoAdEnv: return m.m_PnlPopUpVideoAdEnv.get();
    default: return nullptr;
  }
}

// The shown button under o whose click runs this handler ("Type.Method"), depth first.
engine::Button* ButtonCalling(engine::SceneObject* o, std::string_view method) {
  if (!o || !o->activeInHierarchy()) return nullptr;
  if (engine::Button* b = o->getComponent<engine::Button>()) {
    for (const engine::UiCall& call : b->onClick) {
      if (call.method == method) return b;
    }
  }
  for (engine::SceneObject* child : o->children()) {
    if (engine::Button* b = ButtonCalling(child, method)) return b;
  }
  return nullptr;
}

// A finger at the button's centre reaches it: shown, interactable and on top there.
bool Reachable(const engine::RectWidget* b) {
  return b && b->acceptsPointer() && engine::RectWidget::topmostAt(b->screenRect().center()) == b;
}

// Puts a finger down on the button; it comes up there next frame, which clicks it.
bool Tap(engine::Input& input, const engine::RectWidget* b) {
  if (!Reachable(b)) return false;
  Road& r = R();
  r.at = b->screenRect().center();
  input.fingerDown(kTapFinger, r.at);
  r.finger = Road::Finger::Tapping;
  return true;
}

// Drags the list so that the point comes toward the middle of its view.
void DragToward(engine::Input& input, const engine::ScrollView& view, engine::Vec2 point) {
  Road& r = R();
  engine::Rect v = view.screenRect();
  engine::Vec2 d = v.center() - point;
  d.x = view.horizontal ? std::clamp(d.x, -kDragShare * v.width, kDragShare * v.width) : 0.0f;
  d.y = view.vertical ? std::clamp(d.y, -kDragShare * v.height, kDragShare * v.height) : 0.0f;
  r.at = v.center();
  r.dragStep = d / static_cast<float>(kDragFrames);
  r.dragFramesLeft = kDragFrames;
  input.fingerDown(kTapFinger, r.at);
  r.finger = Road::Finger::Dragging;
}

// The battlefield the player has selected when it is open, else the first open one.
int Battlefield(const MenuManager& m) {
  auto open = [&](int e) {
    const engine::Button* b = e >= 0 && e < static_cast<int>(m.m_btnEnvironment.size()) ? m.m_btnEnvironment[static_cast<size_t>(e)].get() : nullptr;
    return b && b->interactable;
  };
  if (open(ScriptGlobal::g_SelectedEnvironment)) return ScriptGlobal::g_SelectedEnvironment;
  for (int e = 0; e < static_cast<int>(m.m_btnEnvironment.size()); ++e) {
    if (open(e)) return e;
  }
  return -1;
}

// The button of the battlefield's newest open level.
engine::Button* NewestLevel(const MenuManager& m, int env) {
  engine::SceneObject* levels = m.m_PnlLevels.get();
  if (!levels || levels->childCount() == 0 || env < 0 ||
      env >= static_cast<int>(ScriptGlobal::g_LevelsUnlockedEnvironment.size())) {
    return nullptr;
  }
  int v = std::clamp(ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(env)], 0, levels->childCount() - 1);
  for (int i = v; i >= 0; --i) {
    engine::SceneObject* slot = levels->child(i);
    engine::Button* b = slot ? slot->getComponentInChildren<engine::Button>(true) : nullptr;
    if (b && b->interactable) return b;
  }
  return nullptr;
}

void ChooseLevel(engine::Input& input, MenuManager& m) {
  Road& r = R();
  int env = Battlefield(m);
  if (env < 0) return;
  // The panel opens on the selected battlefield's levels; another one is tapped first.
  if (env != ScriptGlobal::g_SelectedEnvironment && !r.environmentTapped) {
    r.environmentTapped = Tap(input, m.m_btnEnvironment[static_cast<size_t>(env)].get());
    return;
  }
  engine::Button* level = NewestLevel(m, env);
  if (!level) return;
  // Only what the list shows can be tapped; the rest is dragged into view first.
  const engine::ScrollView* view = m.scrollRect.get();
  engine::Vec2 c = level->screenRect().center();
  if (view && view->isActiveAndEnabled() && !view->screenRect().contains(c)) {
    DragToward(input, *view, c);
    return;
  }
  Tap(input, level);
}

// A rewarded video on screen: watched to its reward, then closed. True while one is up.
bool WatchVideo(engine::World& world, engine::Input& input, double now) {
  Road& r = R();
  engine::AdVideoScreen* screen = world.findFirst<engine::AdVideoScreen>();
  engine::SceneObject* panel = screen ? screen->panel.get() : nullptr;
  bool up = panel && panel->activeInHierarchy();
  if (up && !r.videoUp) r.videoSince = now;
  r.videoUp = up;
  if (!up) return false;
  const engine::Slider* progress = screen->progress.get();
  bool played = progress ? progress->value() >= progress->maxValue - 1e-3f : now - r.videoSince > screen->videoSeconds;
  if (played && now - r.lastTap >= kSettleSeconds) Tap(input, ButtonCalling(panel, "AdVideoScreen.close"));
  return true;
}

void ClosePanel(engine::Input& input, MenuManager& m, EnumMenus which) {
  engine::SceneObject* panel = PanelObject(m, which);
  if (which == EnumMenus::DailyRewards) {
    auto* calendar = panel ? panel->getComponentInChildren<engine::DailyRewardsInterface>() : nullptr;
    if (!calendar) return;
    engine::SceneObject* reward = calendar->panelReward.get();
    if (reward && reward->activeInHierarchy()) {
      Tap(input, calendar->btnCloseReward.get());
    } else if (engine::SceneObject* back = calendar->btnBack.get()) {
      Tap(input, back->getComponent<engine::Button>());
    }
    return;
  }
  Tap(input, ButtonCalling(panel, "MenuManager.OnBtnBackClick"));
}

}  // namespace

void MenuFrame(engine::World& world, engine::Input& input, MenuManager& menu, bool goOn) {
  Road& r = R();
  const double now = world.time().time;
  switch (r.finger) {
    case Road::Finger::Tapping:
      input.fingerUp(kTapFinger, r.at);
      r.finger = Road::Finger::Up;
      r.lastTap = now;
      return;
    case Road::Finger::Dragging:
      if (r.dragFramesLeft-- > 0) {
        r.at += r.dragStep;
        input.fingerMove(kTapFinger, r.at);
      } else {
        input.fingerUp(kTapFinger, r.at);
        r.finger = Road::Finger::Up;
        r.lastTap = now;
      }
      return;
    case Road::Finger::Up: break;
  }
  if (menu.m_SelectedMenu != r.panel) {
    r.panel = menu.m_SelectedMenu;
    r.panelSince = now;
    r.environmentTapped = false;
  }
  if (WatchVideo(world, input, now)) return;
  if (now - r.panelSince < kSettleSeconds || now - r.lastTap < kSettleSeconds) return;
  engine::SceneObject* panel = PanelObject(menu, r.panel);
  switch (r.panel) {
    case EnumMenus::MainMenu: Tap(input, ButtonCalling(panel, "MenuManager.OnBtnPlayClick")); break;
    case EnumMenus::GunSelection: Tap(input, ButtonCalling(panel, "MenuManager.OnBtnGunSelectionNextClick")); break;
    case EnumMenus::EnvironmentSelection: ChooseLevel(input, menu); break;
    case EnumMenus::GameComplete:
      if (goOn) Tap(input, ButtonCalling(panel, "MenuManager.OnBtnNextLevelClick"));
      break;
    case EnumMenus::GameOver:
      if (goOn) Tap(input, ButtonCalling(panel, "MenuManager.OnBtnRestartClick"));
      break;
    case EnumMenus::None:
    case EnumMenus::Loading:
    case EnumMenus::GamePlay: break;
    default: ClosePanel(input, menu, r.panel); break;
  }
}

void ResetMenuRoad(engine::Input* input) {
  Road& r = R();
  if (input && r.finger != Road::Finger::Up) input->fingerUp(kTapFinger, r.at);
  r = Road{};
}

}  // namespace bot
