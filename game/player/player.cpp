#include "game/player/player.h"

#include "engine/core/type_registry.h"

REDOUBT_COMPONENT(Player) { t.field("PlayerHealth", &Player::PlayerHealth); }
