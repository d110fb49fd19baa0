// MenuManager: the support strikes' buttons — the air strike, the rocket and the health kit.
// Each use takes one from its saved stock, shows the video offer when the last is gone, and
// disables its button and dims its counter until the strike is over.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/environment_manager.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/script_global.h"
#include "game/core/support_strikes.h"
#include "game/menus/menu_manager.h"

void MenuManager::ReflectStrikes(engine::TypeBuilder<MenuManager>& t) {
  t.field("JetPrefab", &MenuManager::JetPrefab);
  t.field("RocketPrefab", &MenuManager::RocketPrefab);
  t.field("rocketPosition", &MenuManager::rocketPosition);
  t.method("btnJetAttack", &MenuManager::btnJetAttack);
  t.method("btnRocketAttack", &MenuManager::btnRocketAttack);
  t.method("btnHealthKit", &MenuManager::btnHealthKit);
  t.method("ActiveHealthKitButton", &MenuManager::ActiveHealthKitButton);
}

namespace {

using Prefs = PlayerPrefsManager::EnumPlayerPrefs;
constexpr float kFullHealth = 100.0f;
constexpr float kKitButtonDelay = 10.0f;  // s

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.get()) b->interactable = on;
}

// Half transparent; nothing here brightens it again.
void Dim(const engine::Ref<engine::Text>& counter) {
  if (engine::Text* t = counter.get()) t->color.a = 0.5f;
}

// One item used: the stock shown and saved, its video offer shown once the last is gone.
void Used(int& stock, const engine::Ref<engine::Text>& counter, const engine::Ref<engine::Button>& offer, Prefs key) {
  stock -= 1;
  if (engine::Button* b = offer.get()) b->object().setActive(stock == 0);
  if (engine::Text* t = counter.get()) t->setText(std::to_string(stock));
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) prefs->SetPlayerPrefValue(key);
}

// Waypoint 0 of aircraft path 0 of the selected battlefield, where the support jet starts.
engine::SceneObject* SupportJetStart() {
  EnvironmentManager* env = EnvironmentManager::instance.get();
  const EnvironmentClass* e = env ? env->m_selectedEnvironment : nullptr;
  if (!e || e->m_AeroplanePaths.empty() || e->m_AeroplanePaths[0].m_wayPointList.empty()) return nullptr;
  return e->m_AeroplanePaths[0].m_wayPointList[0].wayPointLocation.get();
}

}  // namespace

void MenuManager::btnJetAttack() {
  if (ScriptGlobal::g_availableAirSupports >= 1) {
    if (!JetPrefab) return;
    // Content without a support jet's path is refused by the content check; here the press
    // does nothing at all.
    engine::SceneObject* start = SupportJetStart();
    SupportStrikes* strikes = SupportStrikes::Current();
    if (!start || !strikes) return;
    engine::SceneObject* jet = world().instantiate(JetPrefab, start->position(), object().rotation());
    if (jet) strikes->StartSupportJet(*jet, 1);
    Used(ScriptGlobal::g_availableAirSupports, m_availableAirSupports, m_btnVidAA, Prefs::AvailableAS);
  }
  SetInteractable(m_AeroplaneAttack, false);
  Dim(m_availableAirSupports);
}

void MenuManager::btnRocketAttack() {
  if (ScriptGlobal::g_availableRockets <= 0) {
    SetInteractable(m_RocketAttack, false);
    return;
  }
  engine::SceneObject* from = rocketPosition.get();
  if (!RocketPrefab || !from) return;
  world().instantiate(RocketPrefab, from->position(), from->rotation());
  Used(ScriptGlobal::g_availableRockets, m_availableRockets, m_btnVidR, Prefs::AvailableR);
  SetInteractable(m_RocketAttack, false);
  Dim(m_availableRockets);
}

void MenuManager::btnHealthKit() {
  if (ScriptGlobal::g_availableHealthKits <= 0) {
    SetInteractable(m_HealthKit, false);
    Dim(m_availableHealthKits);
    return;
  }
  SupportStrikes* strikes = SupportStrikes::Current();
  if (float* health = strikes ? strikes->PlayerHealth() : nullptr) *health = kFullHealth;
  if (engine::Slider* bar = m_sldPlayerHealth.get()) bar->setValue(kFullHealth);
  Used(ScriptGlobal::g_availableHealthKits, m_availableHealthKits, m_btnVidHK, Prefs::AvailableHK);
  SetInteractable(m_HealthKit, false);
  Dim(m_availableHealthKits);
  invoke("ActiveHealthKitButton", kKitButtonDelay);
}

void MenuManager::ActiveHealthKitButton() {
  if (ScriptGlobal::g_availableHealthKits < 1) return;
  SupportStrikes* strikes = SupportStrikes::Current();
  float* health = strikes ? strikes->PlayerHealth() : nullptr;
  if (health && *health < kFullHealth) SetInteractable(m_HealthKit, true);
}
