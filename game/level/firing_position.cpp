/*
 * Moves the player rig to this object's position on each enable, as long as a level controller
 * with a player exists.
 */
#include "game/level/firing_position.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "game/level/game_manager.h"

REDOUBT_COMPONENT(FiringPosition) {}

void FiringPosition::onEnable() {
  // A template only serves to be copied, so enabling one must not move the player.
  if (object().isTemplate()) return;
  GameManager* gm = GameManager::instance.get();
  if (engine::SceneObject* player = gm ? gm->m_Palyer.get() : nullptr) player->setPosition(object().position());
}
