/*
 * Registers a component without fields whose start schedules its object's removal.
 */
#include "game/hostiles/smoke_des.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

REDOUBT_COMPONENT(smokeDes) {}

void smokeDes::start() { world().destroy(&object(), 5.5f); }
