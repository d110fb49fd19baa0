#pragma once
// The base of every component: behaviour attached to a scene object and driven by the world's
// lifecycle calls.
//
// Lifecycle, as the world dispatches it (see World for the frame order):
//   onCreate   once, when the object is first active in the hierarchy after creation
//              (at once for a scene load or a template copy of an active object);
//   onEnable   whenever the component becomes enabled on an active object (also after onCreate);
//   start      once, at the start of the first frame after it was first enabled;
//   fixedUpdate / update   every fixed step / every frame while active and enabled;
//   onContact  after the physics step, when one of the object's colliders starts touching another;
//   onDisable  whenever it stops being enabled and active (also before removal);
//   onRemove   once, when the component or its object is removed (at the end of the frame).
//
// A type pays for update or fixedUpdate only if it overrides them: the registry notices the
// override at compile time and only such components join the per-frame lists.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/handle.h"

namespace engine {

class SceneObject;
class World;
struct TypeInfo;
struct Contact;
class Routine;

class Component {
 public:
  Component() = default;
  // Copies carry field values only; the copy is attached and registered by the world.
  Component(const Component&) : Component() {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Components come from free lists kept by size (see component_pool.cpp), so that template
  // copies made and removed during play reuse memory instead of allocating.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onContact(const Contact& contact) {}
  virtual void onRemove() {}

  SceneObject& object() const { return *object_; }
  World& world() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy, and not removed.
  bool isActiveAndEnabled() const;
  // False from the moment the component (or its object) is removed.
  bool alive() const { return !removed_; }

  // Lookups on this component's object (see SceneObject).
  template <class T> T* getComponent() const;
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> T* getComponentInParent() const;

  // Calls this component's method registered under `method` after `delaySeconds` of game time.
  // Several pending calls of one name are independent; calls of a removed component are dropped.
  // An unknown name logs an error and schedules nothing.
  void invoke(std::string_view method, float delaySeconds);
  bool isInvoking(std::string_view method) const;
  void cancelInvoke(std::string_view method);
  void cancelInvoke();

  // Starts a resumable routine owned by this component: it runs at once up to its first wait,
  // and is dropped when the component is removed or its object is deactivated.
  void startRoutine(Routine routine);
  void stopAllRoutines();

  uint32_t slot() const { return slot_; }
  uint32_t slotGeneration() const;

 private:
  friend class World;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t slot_ = 0;
  uint64_t serial_ = 0;          // creation order
  int32_t updateIndex_ = -1;     // position in the world's per-frame list, or -1
  int32_t fixedIndex_ = -1;      // position in the world's fixed-step list, or -1
  int32_t typeIndex_ = -1;       // position in the world's per-type index, or -1
  uint32_t routineCount_ = 0;    // live routines owned by this component
  bool enabled_ = true;
  bool created_ = false;         // onCreate has run
  bool started_ = false;         // start has run
  bool startQueued_ = false;
  bool enabledCalled_ = false;   // onEnable ran without a matching onDisable
  bool removed_ = false;
  bool registered_ = false;      // known to the world (false for template prototypes)
};

template <class T>
Ref<T>::Ref(const T* component) {
  if (component) {
    index_ = component->slot();
    generation_ = component->slotGeneration();
  }
}

}  // namespace engine
