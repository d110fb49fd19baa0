#pragma once
// References to scene objects and components that know when their target is gone.
//
// A reference is a slot index plus the generation the slot had when the reference was made.
// Removing an object or component bumps its slot's generation at once, so every reference to it
// reads as gone from that moment on (even though the memory is reclaimed at the end of the
// frame). A stale reference is detected, never dereferenced.
#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;
class Component;

namespace detail {

struct Slot {
  void* target = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};

// One table for objects and one for components; slot 0 is never used, so a default reference is
// the null reference.
class SlotTable {
 public:
  SlotTable() { slots_.resize(1); }
  uint32_t acquire(void* target);
  // Marks the slot's current generation dead; the slot is reused by a later acquire.
  void release(uint32_t index);
  void* get(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.target : nullptr;
  }
  uint32_t generation(uint32_t index) const { return slots_[index].generation; }

 private:
  std::vector<Slot> slots_;
  uint32_t freeHead_ = 0;
};

SlotTable& objectSlots();
SlotTable& componentSlots();

}  // namespace detail

// A reference to a scene object (the object is also its own transform).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const SceneObject* object);  // NOLINT: converts like a pointer; null gives null

  SceneObject* get() const {
    return static_cast<SceneObject*>(detail::objectSlots().get(index_, generation_));
  }
  SceneObject* operator->() const { return get(); }
  SceneObject& operator*() const { return *get(); }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  bool isNull() const { return index_ == 0; }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// A reference to a component of type T (or derived from it).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const T* component);  // NOLINT: converts like a pointer; null gives null

  T* get() const {
    return static_cast<T*>(static_cast<Component*>(detail::componentSlots().get(index_, generation_)));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  bool isNull() const { return index_ == 0; }

  friend bool operator==(const Ref& a, const Ref& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
