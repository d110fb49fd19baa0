/*
 * Claims the shared instance slot when a Manager is created, through RegisterInstance.
 */
#include "game/core/manager.h"

#include "engine/core/type_registry.h"
#include "game/core/singleton.h"

engine::Ref<Manager> Manager::instance;

REDOUBT_COMPONENT(Manager) {}

void Manager::onCreate() { RegisterInstance(instance, *this, /*removeWholeObject=*/true); }
