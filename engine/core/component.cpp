/*
 * Forwards a component's calls to the world of its object, which handles activation, delayed calls
 * and routines; the enabled flag is the one state changed here. The world is reached through
 * object_, so the component must be attached to an object first.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

World& Component::world() const { return object_->world(); }

uint32_t Component::slotGeneration() const { return detail::componentSlots().generation(slot_); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is kept even when the world is not told, so a component on an inactive object
  // remembers it.
  if (!registered_ || removed_ || !object_->activeInHierarchy()) return;
  if (enabled) object_->world().componentActivated(this);
  else object_->world().componentDeactivated(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !removed_ && registered_ && object_->activeInHierarchy();
}

void Component::invoke(std::string_view method, float delaySeconds) {
  world().invoke(*this, method, delaySeconds);
}

bool Component::isInvoking(std::string_view method) const { return world().isInvoking(*this, method); }
void Component::cancelInvoke(std::string_view method) { world().cancelInvoke(*this, method); }
void Component::cancelInvoke() { world().cancelInvoke(*this, ""); }
void Component::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }
void Component::stopAllRoutines() { world().stopRoutines(*this); }

}  // namespace engine
