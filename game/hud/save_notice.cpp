/*
 * Polls the store's failure state on each update and matches the label to it, so the notice also
 * goes away once saving works again.
 */
#include "game/hud/save_notice.h"

#include "engine/app/services.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/store/key_value_store.h"

REDOUBT_COMPONENT(SaveNotice) {}

void SaveNotice::update() {
  engine::KeyValueStore* store = engine::services().store;
  bool show = store && store->savingFailed();
  engine::SceneObject* label = object().child(0);
  // The label is touched only on a change; a missing store counts as no failure.
  if (label && label->activeSelf() != show) label->setActive(show);
}
