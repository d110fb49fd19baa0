/*
 * Hands out numbered slots and recycles released ones through a last-in, first-out list linked by
 * nextFree, where index 0 ends the list.
 */
#include "engine/core/handle.h"

#include "engine/core/scene_object.h"

namespace engine::detail {

uint32_t SlotTable::acquire(void* target) {
  uint32_t index = freeHead_;
  if (index != 0) {
    freeHead_ = slots_[index].nextFree;
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].target = target;
  return index;
}

void SlotTable::release(uint32_t index) {
  Slot& s = slots_[index];
  s.target = nullptr;
  // Bumped at release, so old references still mismatch once acquire puts a new target in this
  // slot.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // generation 0 is what null references hold
  s.nextFree = freeHead_;
  freeHead_ = index;
}

SlotTable& objectSlots() {
  static SlotTable table;
  return table;
}

SlotTable& componentSlots() {
  static SlotTable table;
  return table;
}

}  // namespace engine::detail

namespace engine {

ObjectRef::ObjectRef(const SceneObject* object) {
  // An object that has no slot yields the null reference too.
  if (object && object->slot() != 0) {
    index_ = object->slot();
    generation_ = object->slotGeneration();
  }
}

}  // namespace engine
