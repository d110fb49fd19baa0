/*
 * Registers the component's settings by name and keeps enabled instances in a shared list, from
 * whose front current() reads.
 */
#include "engine/render/sky_and_fog.h"

#include "engine/core/type_registry.h"

namespace engine {

REDOUBT_COMPONENT(SkyAndFog) {
  t.field("skyTopColor", &SkyAndFog::skyTopColor);
  t.field("skyHorizonColor", &SkyAndFog::skyHorizonColor);
  t.field("skyBottomColor", &SkyAndFog::skyBottomColor);
  t.field("ambientSkyColor", &SkyAndFog::ambientSkyColor);
  t.field("ambientGroundColor", &SkyAndFog::ambientGroundColor);
  t.field("fog", &SkyAndFog::fog);
  t.field("fogColor", &SkyAndFog::fogColor);
  t.field("fogStart", &SkyAndFog::fogStart);
  t.field("fogEnd", &SkyAndFog::fogEnd);
}

const SkyAndFog* SkyAndFog::current() {
  const auto& items = EnabledList<SkyAndFog>::items();
  return items.empty() ? nullptr : items.front();
}

void SkyAndFog::onEnable() { EnabledList<SkyAndFog>::add(this, listIndex_); }
void SkyAndFog::onDisable() {
  // The lambda gives the list a writable reference to the private index of whichever instance it
  // passes in, not just this one's.
  EnabledList<SkyAndFog>::remove(listIndex_, [](SkyAndFog& s) -> ListIndex& { return s.listIndex_; });
}

}  // namespace engine
