// The strikes' side of the support-strike interface of the core.
#include "game/core/support_strikes.h"

#include "engine/core/scene_object.h"
#include "game/hostiles/aeroplane.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"

namespace {

class Strikes final : public SupportStrikes {
 public:
  // Gives the jet its waypoint index. False means the object has no Aeroplane on itself and
  // nothing was changed.
  bool StartSupportJet(engine::SceneObject& jet, int index) override {
    Aeroplane* plane = jet.getComponent<Aeroplane>();
    if (!plane) return false;
    plane->m_currentWAypointIndex = index;
    return true;
  }

  // Points straight at the component's field, so writes change the live health. The pointer is
  // valid only while that Player exists; null means no player was found.
  float* PlayerHealth() override {
    GameManager* gm = GameManager::instance.get();
    engine::SceneObject* rig = gm ? gm->m_Palyer.get() : nullptr;
    Player* player = rig ? rig->getComponentInChildren<Player>(/*includeInactive=*/true) : nullptr;
    return player ? &player->PlayerHealth : nullptr;
  }
};

// The single instance is built at the first lookup and shared by later ones.
const bool kStrikesInstalled = SupportStrikes::InstallLookup([]() -> SupportStrikes* {
  static Strikes strikes;
  return &strikes;
});

}  // namespace
