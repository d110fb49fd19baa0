// MenuManager: what the reward side shows — cash labels, rank badge, support counters and the
// bullets left.
#include <charconv>
#include <string>

#include "engine/core/scene_object.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

void MenuManager::UpdateUserCashText() {
  Save(PlayerPrefsManager::EnumPlayerPrefs::PlayerCash);
  std::string text = std::to_string(ScriptGlobal::g_UserCash);
  text.insert(text.begin(), '$');
  for (const auto& label : m_txtUserCash) {
    if (engine::Text* t = label.get()) t->setText(text);
  }
}

void MenuManager::CheckPlayerRank() {
  int rank = ScriptGlobal::g_PlayerRank;
  if (rank < 0 || rank > 2 || rank >= static_cast<int>(spriteRank.size())) return;
  for (const auto& img : m_imgPlayerRank) {
    if (engine::Image* i = img.get()) i->sprite = spriteRank[static_cast<size_t>(rank)];
  }
}

void MenuManager::CheckRAAHK() {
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
    if (engine::Button* v = item.video.get()) v->object().setActive(empty);
    if (engine::Button* u = item.use.get()) u->interactable = !empty;
    // Half transparent once empty; a refill does not raise it again.
    if (empty) {
      if (engine::Text* t = item.counter.get()) t->color.a = 0.5f;
    }
  }
}

void MenuManager::RemainingBullets() {
  WeaponManager* wm = WeaponManager::Instance();
  const Weapon* gun = wm ? wm->WeaponAt(ScriptGlobal::g_SelectedGun) : nullptr;
  if (!gun) return;
  bulletsLeft = gun->Magzine.u_Current - static_cast<float>(gun->m_BulletsFired);
  // The shortest decimal form (a whole number shows no point), built without the heap: this
  // runs on every shot.
  char buf[32];
  std::string_view text = engine::floatChars(buf, buf + sizeof buf, bulletsLeft);
  if (engine::Text* t = m_TxtRemainingBulletsR.get()) t->setText(text);
  if (engine::Text* t = m_TxtRemainingBulletsL.get()) t->setText(text);
}
