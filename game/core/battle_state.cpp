/*
 * Holds one process-wide table of pointers and callbacks that other components hand in, each
 * stored beside a handle to its owner that is checked before use. Attaching again replaces the
 * earlier entry. A recorded kill raises the owner's own counter through the table, rewrites that
 * family's label and then calls the completion check, while quotas are read afresh from the
 * selected level. Only the shot tally is kept here by value.
 */
#include "game/core/battle_state.h"

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/core/environment_manager.h"

namespace battle {
namespace {

// A value that lives inside a component: read only while the component is alive.
template <class T>
struct Borrowed {
  engine::Ref<engine::Component> owner;
  T* value = nullptr;

  T* get() const { return owner.alive() ? value : nullptr; }
  void attach(const engine::Component& o, T& v) {
    owner = engine::Ref<engine::Component>(&o);
    value = &v;
  }
};

struct State {
  engine::Ref<engine::Component> switchOwner;
  bool (*running)(const engine::Component&) = nullptr;
  engine::Ref<engine::Component> checkOwner;
  void (*check)(engine::Component&) = nullptr;
  engine::Ref<engine::Component> ammoOwner;
  void (*showAmmo)(engine::Component&) = nullptr;
  std::array<Borrowed<int>, kHostileFamilies> kills;
  // Points at the owner's handle to the text, not at the text itself, so a label the owner assigns
  // later is still found.
  std::array<Borrowed<const engine::Ref<engine::Text>>, kHostileFamilies> labels;
  ShotTally shots;
};

State& state() {
  static State s;
  return s;
}

// The enumerator's value is the array index: Aircraft is 3, the last of four slots, so a new
// family must raise kHostileFamilies as well.
size_t At(HostileFamily family) { return static_cast<size_t>(family); }

}  // namespace

void recordShot() { ++state().shots.fired; }
void recordHit() { ++state().shots.hit; }
ShotTally Shots() { return state().shots; }
void ResetShots() { state().shots = ShotTally{}; }

void AttachRunSwitch(const engine::Component& owner, bool (*running)(const engine::Component&)) {
  state().switchOwner = engine::Ref<engine::Component>(&owner);
  state().running = running;
}

bool Running() {
  const engine::Component* owner = state().switchOwner.get();
  // False without a live owner; with one, the callback is called unchecked, so it must not be
  // null.
  return owner && state().running(*owner);
}

void AttachCompletionCheck(engine::Component& owner, void (*check)(engine::Component&)) {
  state().checkOwner = engine::Ref<engine::Component>(&owner);
  state().check = check;
}

void AttachKills(HostileFamily family, const engine::Component& owner, int& killed) {
  state().kills[At(family)].attach(owner, killed);
}

void AttachKillLabel(HostileFamily family, const engine::Component& owner, const engine::Ref<engine::Text>& label) {
  state().labels[At(family)].attach(owner, label);
}

void AttachAmmoDisplay(engine::Component& owner, void (*show)(engine::Component&)) {
  state().ammoOwner = engine::Ref<engine::Component>(&owner);
  state().showAmmo = show;
}

void ShowRemainingBullets() {
  if (engine::Component* owner = state().ammoOwner.get()) state().showAmmo(*owner);
}

int Kills(HostileFamily family) {
  const int* k = state().kills[At(family)].get();
  return k ? *k : 0;
}

int TotalKills() {
  int total = 0;
  for (int f = 0; f < kHostileFamilies; ++f) total += Kills(static_cast<HostileFamily>(f));
  return total;
}

int Quota(HostileFamily family) {
  EnvironmentManager* env = EnvironmentManager::instance.get();
  const LevelClass* level = env ? env->m_selectedLevel : nullptr;
  if (!level) return 0;
  switch (family) {
    case HostileFamily::Soldier: return level->m_EnemiesToKill;
    case HostileFamily::Tank: return level->m_Tankstokill;
    case HostileFamily::Jeep: return level->m_Jeepstokill;
    case HostileFamily::Aircraft: return level->m_FighterJetstokill;
  }
  return 0;
}

void ShowKills(HostileFamily family) {
  const engine::Ref<engine::Text>* label = state().labels[At(family)].get();
  // Both the label's owner and the text it refers to must exist, else nothing is written. Three
  // kills against a quota of 10 show as "3/10".
  if (engine::Text* t = label ? label->get() : nullptr) {
    t->setText(std::to_string(Kills(family)) + "/" + std::to_string(Quota(family)));
  }
}

void ShowKills() {
  for (int f = 0; f < kHostileFamilies; ++f) ShowKills(static_cast<HostileFamily>(f));
}

void recordKill(HostileFamily family) {
  // Counted first, so the label and the check both see this kill: at 4 of 5 the label turns to 5/5
  // before the check runs. Without a live counter the other two steps still happen.
  if (int* k = state().kills[At(family)].get()) *k += 1;
  ShowKills(family);
  if (engine::Component* owner = state().checkOwner.get()) state().check(*owner);
}

}  // namespace battle
