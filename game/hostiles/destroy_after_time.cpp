/*
 * Schedules the object's removal once, at start; changing the delay later has no effect.
 */
#include "game/hostiles/destroy_after_time.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

REDOUBT_COMPONENT(DestroyAfterTime) { t.field("m_DestroyDelayTime", &DestroyAfterTime::m_DestroyDelayTime); }

void DestroyAfterTime::start() { world().destroy(&object(), m_DestroyDelayTime); }
