/*
 * Applies a hit to PlayerHealth and spreads the result to sound, hit indicator, health bar and
 * level state, each skipped when its manager or object is absent. ApplyDamage drives this and
 * schedules ActivateHealthKitBtn by name, so the name registered below must match the one given to
 * invoke. ResetHealth is reached from outside through the lookup installed at static
 * initialization.
 */
#include "game/player/player.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/slider.h"
#include "game/audio/sounds_manager.h"
#include "game/level/game_manager.h"
#include "game/menus/menu_manager.h"
#include "game/hud/ui_manager.h"

REDOUBT_COMPONENT(Player) {
  t.field("PlayerHealth", &Player::PlayerHealth);
  t.field("m_SoundTypePlayerHit", &Player::m_SoundTypePlayerHit);
  t.method("ApplyDamage", &Player::ApplyDamage);
  t.method("ActivateHealthKitBtn", &Player::ActivateHealthKitBtn);
}

namespace {
// The player of the level controller's player body, inactive or not.
const bool kPlayerResetInstalled = PlayerReset::InstallLookup([]() -> PlayerReset* {
  GameManager* gm = GameManager::instance.get();
  engine::SceneObject* body = gm ? gm->m_Palyer.get() : nullptr;
  return body ? body->getComponentInChildren<Player>(true) : nullptr;
});
}  // namespace

// Refills the health and returns it; the health bar is not touched here, so it keeps its old value
// until something sets it.
float Player::ResetHealth() {
  PlayerHealth = 100.0f;
  return PlayerHealth;
}

void Player::ApplyDamage(float m_DamageAmount) {
  // Every hit schedules its own call; earlier ones are not cancelled.
  invoke("ActivateHealthKitBtn", 10.0f);
  if (SoundsManager* s = SoundsManager::Instance()) {
    s->PlaySound(m_SoundTypePlayerHit, s->m_SoundSourcePlayer, s->m_PlayerSounds);
  }
  // There is no floor at zero: 20 health and a hit of 30 leave -10, which the <= 0 test further
  // down still catches.
  PlayerHealth -= m_DamageAmount;
  if (UIManager* ui = UIManager::Instance()) {
    if (engine::SceneObject* indicator = ui->m_PlayerBulletHitInd.get()) indicator->setActive(true);
  }
  if (GameManager* gm = GameManager::instance.get()) gm->m_PlayerHitEffectShowTimer = 0.0f;
  MenuManager* menu = MenuManager::instance.get();
  if (menu) {
    if (engine::Slider* bar = menu->m_sldPlayerHealth.get()) bar->setValue(PlayerHealth);
  }
  if (PlayerHealth <= 0.0f && menu) {
    // Stops all play at once, then shows the level-failed panel.
    menu->m_SelectedMenu = EnumMenus::None;
    menu->LevelFailed();
  }
}

void Player::ActivateHealthKitBtn() {
  if (MenuManager* menu = MenuManager::instance.get()) menu->ActiveHealthKitButton();
}
