// MenuManager: the rewarded-video side — the watch-video buttons, the support-item offers, the
// rewards a watched video pays, and the support counters.
#include <string>

#include "engine/core/scene_object.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/prefs_store.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/services/ads_manager.h"

namespace {
using Prefs = PlayerPrefsManager::EnumPlayerPrefs;

// The initialiser is run for its side effect, at static start-up, when the menu need not exist
// yet. What is handed over is therefore a function that reads MenuManager::instance at each call,
// not a pointer taken once.
const bool kRewardMenuInstalled =
    VideoRewardMenu::InstallLookup([]() -> VideoRewardMenu* { return MenuManager::instance.get(); });
}  // namespace

// The number is only remembered here, and MenuReward reads it later to choose what to pay: 0 cash,
// 1 an environment, 2 a support item, 3 a passed level. Each number accepted here needs its case
// in that switch.
void MenuManager::OnBtnWatchVideoClick(int c) {
  if (c >= 0 && c <= 3) ScriptGlobal::g_watchVideoNo = c;
  PlayClickSound();
  // The mark that sends the congratulation panel's back button down the reward's road is set
  // when the reward's message is shown (MenuReward), not here: a press with no video loaded, a
  // show that fails or a video closed early would leave it set for the next message, an
  // upgrade's say.
  AdsManager* ads = AdsManager::Instance();
  if (ads && ads->IsAdmobRewardedReady()) ads->ShowAdmobRewarded();
}

namespace {
// kind does double duty: it picks the case in MenuReward's inner switch and the picture in
// spriteRewardINpOPuPvID, so the sprites must be listed as rocket, air support, health kit.
struct SupportOffer {
  int kind;  // g_Unlockrah
  const char* title;
};
constexpr SupportOffer kRocketOffer{0, "ROCKET"}, kAirSupportOffer{1, "AIR SUPPORT"}, kHealthKitOffer{2, "HEALTH KIT"};
}  // namespace

// Opening an offer grants nothing. It records the kind and dresses the popup; the item is added
// once MenuReward runs with g_watchVideoNo at 2.
static void OpenSupportOffer(MenuManager& menu, const SupportOffer& offer) {
  ScriptGlobal::g_Unlockrah = offer.kind;
  if (engine::Text* t = menu.m_txtPopUpVidTitle.get()) t->setText(offer.title);
  // With too few sprites the popup keeps the picture it had: a list of two still serves kinds 0
  // and 1, but not the health kit's 2.
  if (engine::Image* img = menu.imgRewardINpOPuPvID.get();
      img && offer.kind < static_cast<int>(menu.spriteRewardINpOPuPvID.size())) {
    img->sprite = menu.spriteRewardINpOPuPvID[static_cast<size_t>(offer.kind)];
  }
  menu.SelectMenu(EnumMenus::PnlPopUpVideoAd);
}

void MenuManager::OnbtnVidR() { OpenSupportOffer(*this, kRocketOffer); }
void MenuManager::OnbtnVidAA() { OpenSupportOffer(*this, kAirSupportOffer); }
void MenuManager::OnbtnVidHK() { OpenSupportOffer(*this, kHealthKitOffer); }

// Each case changes the globals and fills body and title, and the shared tail then shows them. A
// case that cannot pay returns early, which skips the tail, so no congratulation appears without a
// reward.
void MenuManager::MenuReward() {
  std::string body, title;
  // A reward that spans keys (an environment's three) is saved whole or not at all.
  prefs::WriteTogether together;
  switch (ScriptGlobal::g_watchVideoNo) {
    case 0:
      ScriptGlobal::g_UserCash = prefs::SaturatingAdd(ScriptGlobal::g_UserCash, 100);
      UpdateUserCashText();
      body = "Total Cash is $" + std::to_string(ScriptGlobal::g_UserCash);
      title = "Cash Rewarded $100 Successfully";
      break;
    case 1: {
      const int e = ScriptGlobal::g_UnlockE;
      // Environment 0 is turned down too; the check also keeps the index below within 1 and 2.
      if (e != 1 && e != 2) return;
      ScriptGlobal::g_UnlockedEnvironments[static_cast<size_t>(e)] = 1;
      Save(Prefs::EnvironmentsUnLocked);
      btnEnvironmentSelection(e);
      SetEnvironmentButtonStatus();
      body = "Environment " + std::to_string(e + 1) + " Unlocked Successfully";
      title = "Environment";
      break;
    }
    case 2:
      switch (ScriptGlobal::g_Unlockrah) {
        case 0:
          ++ScriptGlobal::g_availableRockets;
          Save(Prefs::AvailableR);
          body = "You got 1 Rocket Successfully";
          title = "Rocket";
          break;
        case 1:
          ++ScriptGlobal::g_availableAirSupports;
          Save(Prefs::AvailableAS);
          body = "You got 1 Air Support Successfully";
          title = "Air Support";
          break;
        case 2:
          ++ScriptGlobal::g_availableHealthKits;
          Save(Prefs::AvailableHK);
          body = "You got 1 Health Kit Successfully";
          title = "Health Kit";
          break;
        default: return;
      }
      // Runs after the count has grown, so an item going from 0 to 1 gets its use button back and
      // loses its video button.
      CheckRAAHK();
      break;
    case 3: {
      const int n = ScriptGlobal::g_SelectedLevel + 1;
      const int e = ScriptGlobal::g_SelectedEnvironment;
      // The stored level is only ever raised. With g_SelectedLevel at 4, n is 5: a stored 3
      // becomes 5, while a stored 7 stays and nothing is saved. The message is shown either way.
      if (e >= 0 && e < static_cast<int>(ScriptGlobal::g_LevelsUnlockedEnvironment.size()) &&
          ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(e)] < n) {
        ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(e)] = n;
        Save(Prefs::EnvirLevelsUnlocked);
      }
      body = "Level Passed Successfully";
      title = "Level no." + std::to_string(n);
      break;
    }
    default: return;
  }
  ScriptGlobal::g_watchVideoPressed = true;
  SelectMenu(EnumMenus::Congrat);
  if (engine::Text* t = BodyText(m_PnlCongrats)) t->setText(body);
  if (engine::Text* t = CongratsTitleText()) t->setText(title);
}

void MenuManager::EnableWatchVideoButtons() {
  for (const auto& b : m_btnWatchVideoAds) {
    if (engine::Button* button = b.get()) button->interactable = true;
  }
}

void MenuManager::CheckRAAHK() {
  // The widgets are held by reference but count is a copy, so the table is rebuilt on every call
  // and must not outlive it.
  struct Item {
    int count;
    const engine::Ref<engine::Text>& counter;
    const engine::Ref<engine::Button>& video;
    const engine::Ref<engine::Button>& use;
  };
  const Item items[] = {{ScriptGlobal::g_availableAirSupports, m_availableAirSupports, m_btnVidAA, m_AeroplaneAttack},
                        {ScriptGlobal::g_availableRockets, m_availableRockets, m_btnVidR, m_RocketAttack},
                        {ScriptGlobal::g_availableHealthKits, m_availableHealthKits, m_btnVidHK, m_HealthKit}};
  for (const Item& item : items) {
    if (engine::Text* t = item.counter.get()) t->setText(std::to_string(item.count));
  }
  for (const Item& item : items) {
    const bool empty = item.count <= 0;
    // The video button is shown or hidden as a whole object, while the use button stays in view
    // and merely stops responding. A count below zero is treated as empty.
    if (engine::Button* v = item.video.get()) v->object().setActive(empty);
    if (engine::Button* u = item.use.get()) u->interactable = !empty;
    // Half transparent once empty; a refill does not raise it again.
    if (empty) {
      if (engine::Text* t = item.counter.get()) t->color.a = 0.5f;
    }
  }
}
