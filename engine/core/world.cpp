// World: objects, lifecycle dispatch and removal. The frame loop, scheduling, routines and
// scene loads are in world_frame.cpp; template copies in world_templates.cpp.
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/core/world_internal.h"

namespace engine {
namespace {
// The world built last; its destructor clears this.
World* gCurrent = nullptr;
// Relaxed order is enough, since the numbers need to be unique but order no other memory.
std::atomic<uint64_t> gNextGeneration{1};
}

World::World() : generation_(gNextGeneration.fetch_add(1, std::memory_order_relaxed)) {
  gCurrent = this;
  byType_.resize(static_cast<size_t>(TypeRegistry::instance().count()));
  // The queues keep their capacity; room for a battle's worth up front, so that a new peak of
  // shots in flight does not grow them mid-frame.
  constexpr size_t kQueueRoom = 512;
  removalQueue_.reserve(kQueueRoom);
  flushObjects_.reserve(kQueueRoom);
  componentRemovalQueue_.reserve(kQueueRoom / 4);
  flushComponents_.reserve(kQueueRoom / 4);
  timedRemovals_.reserve(kQueueRoom);
  calls_.reserve(kQueueRoom);
  startQueue_.reserve(kQueueRoom);
}

// Live objects go first, while routines, templates and systems are still in place for their
// callbacks. The recycled shells are deleted near the end, because the removals above add to them.
World::~World() {
  // Remove everything, with callbacks, so components can release what they hold.
  for (SceneObject* r : std::vector<SceneObject*>(roots_)) destroy(r);
  // destroy has so far just marked and queued the roots; their callbacks run here, and so does
  // anything those callbacks remove in turn.
  flushRemovals();
  for (auto& e : routines_) {
    if (e->root) e->root.destroy();
  }
  routines_.clear();
  while (!templateRoots_.empty()) destroyTemplate(templateRoots_.back());
  for (SceneObject* o : freeObjects_) delete o;
  if (gCurrent == this) gCurrent = nullptr;
}

World* World::current() { return gCurrent; }

// --- objects ---------------------------------------------------------------------------------

SceneObject* World::allocObject() {
  if (!freeObjects_.empty()) {
    SceneObject* o = freeObjects_.back();
    freeObjects_.pop_back();
    return o;
  }
  return new SceneObject();
}

// Links the object into its parent or the template list, but registers nothing and runs no
// callback. Until registerTree has seen it, lookups by tag and the root list do not know it.
SceneObject* World::newObject(std::string_view name, SceneObject* parent, bool isTemplate) {
  SceneObject* o = allocObject();
  o->world_ = this;
  o->name_ = name;
  o->isTemplate_ = isTemplate;
  o->slot_ = detail::objectSlots().acquire(o);
  o->parent_ = parent;
  if (parent) parent->children_.push_back(o);
  else if (isTemplate) templateRoots_.push_back(o);
  ++liveObjects_;
  return o;
}

SceneObject* World::createObject(std::string_view name, SceneObject* parent) {
  SceneObject* o = newObject(name, parent, false);
  // Registration comes before the callbacks, so that code run from them can already find the
  // object. A child takes its parent's scene index, so one made under a kept object is kept too.
  registerTree(o, parent ? parent->sceneIndex_ : activeScene_.buildIndex);
  runCreationCallbacks(o);
  return o;
}

SceneObject* World::createTemplateObject(std::string_view name, SceneObject* parent) {
  return newObject(name, parent, true);
}

Component* World::attach(SceneObject& object, Component* c, const TypeInfo& type, bool registerNow) {
  c->object_ = &object;
  c->type_ = &type;
  c->slot_ = detail::componentSlots().acquire(c);
  object.components_.push_back(c);
  if (registerNow) registerComponent(c);
  return c;
}

// On an active object onCreate and onEnable run before this returns. On an inactive one the
// component is just registered, and refreshActive runs onCreate when the object first becomes
// active.
Component* World::addComponent(SceneObject& object, const TypeInfo& type) {
  if (object.isTemplate_) return addTemplateComponent(object, type);
  Component* c = attach(object, type.create(), type, object.registered_);
  if (object.registered_ && object.activeInHierarchy_) {
    c->created_ = true;
    c->onCreate();
    // onCreate may have disabled or removed the component, so both flags are read after it.
    if (c->enabled_ && !c->removed_) componentActivated(c);
  }
  return c;
}

Component* World::addTemplateComponent(SceneObject& object, const TypeInfo& type) {
  return attach(object, type.create(), type, false);
}

// Enters the component in its type's bucket and in the update lists its type asks for. It
// remembers its place in each, so that finalizeComponent can clear the entries without a search.
void World::registerComponent(Component* c) {
  c->registered_ = true;
  c->serial_ = nextSerial_++;
  const TypeInfo& t = *c->type_;
  // Covers types whose id lies beyond the count taken when the world was built.
  if (t.id >= static_cast<int>(byType_.size())) byType_.resize(static_cast<size_t>(t.id) + 1);
  auto& bucket = byType_[static_cast<size_t>(t.id)];
  c->typeIndex_ = static_cast<int32_t>(bucket.size());
  bucket.push_back(c);
  if (t.hasUpdate) {
    auto& list = orderedList(updaters_, t.updateOrder);
    c->updateIndex_ = static_cast<int32_t>(list.size());
    list.push_back(c);
  }
  if (t.hasFixedUpdate) {
    auto& list = orderedList(fixedUpdaters_, t.updateOrder);
    c->fixedIndex_ = static_cast<int32_t>(list.size());
    list.push_back(c);
  }
}

// A handful of orders exist, so a scan beats a map; a new order's list is made once.
std::vector<Component*>& World::orderedList(std::vector<OrderedList>& lists, int order) {
  auto it = std::lower_bound(lists.begin(), lists.end(), order,
                             [](const OrderedList& l, int o) { return l.order < o; });
  // Inserting at the lower bound keeps the lists sorted: with orders 0 and 10 present, 5 goes
  // between them. It also moves the later lists, so a reference returned earlier must not be held
  // across another call.
  if (it == lists.end() || it->order != order) it = lists.insert(it, OrderedList{order, {}});
  return it->items;
}

void World::registerTree(SceneObject* o, int sceneIndex) {
  o->registered_ = true;
  o->sceneIndex_ = sceneIndex;
  if (!o->parent_) setRootIndex(o, true);
  if (o->tag_ >= byTag_.size()) byTag_.resize(o->tag_ + 1u);
  byTag_[o->tag_].push_back(o);
  for (Component* c : o->components_) registerComponent(c);
  for (SceneObject* ch : o->children_) registerTree(ch, sceneIndex);
}

void World::setRootIndex(SceneObject* o, bool isRoot) {
  if (isRoot) {
    roots_.push_back(o);
  } else {
    // An erase that closes the gap, not a swap with the last, keeps the other roots in order;
    // findObject gives the first match in that order.
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
  }
}

void World::retag(SceneObject* o, TagId oldTag, TagId newTag) {
  if (oldTag < byTag_.size()) {
    auto& b = byTag_[oldTag];
    auto it = std::find(b.begin(), b.end(), o);
    // A null marks the gap, which the tag lookups skip until compactLists closes it.
    if (it != b.end()) *it = nullptr;
    listsDirty_ = true;
  }
  if (newTag >= byTag_.size()) byTag_.resize(newTag + 1u);
  byTag_[newTag].push_back(o);
}

// Computes active-in-hierarchy for a freshly registered tree and runs creation and enable
// callbacks in depth-first order.
void World::runCreationCallbacks(SceneObject* o) {
  bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
  refreshActive(o, parentActive);
}

// Acts just on a change of the effective state, so an unchanged object ends the walk and its
// subtree is not visited. A child with its own flag off stays inactive when its parent comes on.
void World::refreshActive(SceneObject* o, bool parentActive) {
  if (o->removed_) return;
  bool now = parentActive && o->activeSelf_;
  bool was = o->activeInHierarchy_;
  // Stored before the callbacks, so that they see the new state.
  o->activeInHierarchy_ = now;
  if (now && !was) {
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i];
      if (c->removed_) continue;
      if (!c->created_) {
        c->created_ = true;
        c->onCreate();
      }
      // onCreate may have removed or disabled the component or switched the object off, so all
      // three are checked again.
      if (c->enabled_ && !c->removed_ && o->activeInHierarchy_) componentActivated(c);
    }
  } else if (!now && was) {
    for (size_t i = 0; i < o->components_.size(); ++i) componentDeactivated(o->components_[i]);
  }
  if (now != was) {
    // Passes the stored flag rather than `now`, because a callback above may have changed it
    // meanwhile.
    for (size_t i = 0; i < o->children_.size(); ++i) refreshActive(o->children_[i], o->activeInHierarchy_);
  }
}

void World::componentActivated(Component* c) {
  // enabledCalled_ pairs the callbacks: a second activation without a deactivation between them
  // does nothing, and componentDeactivated skips a component that had no onEnable.
  if (c->enabledCalled_ || c->removed_) return;
  c->enabledCalled_ = true;
  c->onEnable();
  // The start is queued once; switching the component off and on again does not queue it twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(c);
  }
}

void World::componentDeactivated(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->onDisable();
  // Routines stop with their object, as they would on a removed one.
  if (c->routineCount_ > 0 && !c->object_->activeInHierarchy_) stopRoutines(*c);
}

void World::keepAcrossLoads(SceneObject* object) {
  if (!object) return;
  // Any object of a tree may be passed; the whole tree is kept. Index -1 ties its objects to no
  // scene.
  SceneObject* r = object->root();
  r->keepAcrossLoads_ = true;
  std::vector<SceneObject*> stack{r};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->sceneIndex_ = -1;
    for (SceneObject* c : o->children_) stack.push_back(c);
  }
}

// --- lookups ---------------------------------------------------------------------------------

SceneObject* World::findWithTag(TagId tag) const {
  if (tag >= byTag_.size()) return nullptr;
  for (SceneObject* o : byTag_[tag]) {
    if (o && !o->removed_ && o->activeInHierarchy_) return o;
  }
  return nullptr;
}

void World::findAllWithTag(TagId tag, std::vector<SceneObject*>& out) const {
  out.clear();
  if (tag >= byTag_.size()) return;
  for (SceneObject* o : byTag_[tag]) {
    if (o && !o->removed_ && o->activeInHierarchy_) out.push_back(o);
  }
}

SceneObject* World::findObject(std::string_view path, bool includeInactive) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (r->removed_ || r->name_ != first) continue;
    // "Root/Arm/Hand" looks for a root "Root" and hands it "Arm/Hand". Roots may share a name, so
    // when one lacks the rest of the path the search goes on to the next.
    SceneObject* o = slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
    if (o && (includeInactive || o->activeInHierarchy_)) return o;
  }
  return nullptr;
}

Component* World::findFirst(const TypeInfo& type, bool includeInactive) const {
  if (type.id < 0 || type.id >= static_cast<int>(byType_.size())) return nullptr;
  for (Component* c : byType_[static_cast<size_t>(type.id)]) {
    // Null entries are components finalized since the last compaction; removed ones are still
    // waiting for the flush.
    if (c && !c->removed_ && (includeInactive || c->object_->activeInHierarchy_)) return c;
  }
  return nullptr;
}

// --- removal ---------------------------------------------------------------------------------

void World::destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->removed_ || object->isTemplate_) return;
  if (delaySeconds > 0.0f) {
    // At time 12.0 a delay of 1.5 comes due at 13.5. The entry holds a reference, not a pointer,
    // since the object may be gone by then.
    timedRemovals_.push_back({time_.time + delaySeconds, ObjectRef(object)});
    std::push_heap(timedRemovals_.begin(), timedRemovals_.end(), TimedRemoval::later);
    return;
  }
  // Marking makes a second destroy of the same object return early, so it enters the queue once.
  markRemoved(object);
  removalQueue_.push_back(object);
}

void World::destroy(Component* component) {
  if (!component || component->removed_) return;
  if (!component->registered_) return;  // template parts go with their template
  component->removed_ = true;
  detail::componentSlots().release(component->slot_);
  componentRemovalQueue_.push_back(component);
}

// Releases the slots of the whole subtree at once, while the memory stays until the flush. Parts
// already marked are skipped, so that no slot is released twice.
void World::markRemoved(SceneObject* o) {
  o->removed_ = true;
  detail::objectSlots().release(o->slot_);
  for (Component* c : o->components_) {
    if (!c->removed_) {
      c->removed_ = true;
      detail::componentSlots().release(c->slot_);
    }
  }
  for (SceneObject* ch : o->children_) {
    if (!ch->removed_) markRemoved(ch);
  }
}

void World::flushRemovals() {
  // Callbacks may remove more; loop until nothing is queued.
  flushing_ = true;
  while (!removalQueue_.empty() || !componentRemovalQueue_.empty()) {
    // Swapped with kept buffers, so that removals every frame allocate nothing.
    std::vector<Component*>& components = flushComponents_;
    components.clear();
    components.swap(componentRemovalQueue_);
    for (Component* c : components) {
      SceneObject* o = c->object_;
      if (std::find(o->components_.begin(), o->components_.end(), c) == o->components_.end()) continue;
      finalizeComponent(c);
      // Looked up again, because callbacks in finalizeComponent may have added components and
      // moved the entries.
      o->components_.erase(std::find(o->components_.begin(), o->components_.end(), c));
      delete c;
    }
    std::vector<SceneObject*>& objects = flushObjects_;
    objects.clear();
    objects.swap(removalQueue_);
    for (SceneObject* o : objects) {
      // A subtree whose ancestor is also queued is finalized with the ancestor.
      if (o->parent_ && o->parent_->removed_) {
        bool ancestorQueued = false;
        for (SceneObject* a = o->parent_; a; a = a->parent_) {
          if (std::find(objects.begin(), objects.end(), a) != objects.end()) ancestorQueued = true;
        }
        // The descendant stands earlier in the queue than its ancestor: destroying the ancestor
        // marks the subtree, after which destroy ignores its members. Skipping it here therefore
        // leaves it intact for the ancestor's turn.
        if (ancestorQueued) continue;
      }
      // Cut from its parent or the root list before the callbacks, so that a walk down from there
      // no longer meets it.
      if (o->parent_) {
        auto& s = o->parent_->children_;
        s.erase(std::find(s.begin(), s.end(), o));
        o->parent_ = nullptr;
      } else {
        setRootIndex(o, false);
      }
      finalizeObject(o);
    }
  }
  flushing_ = false;
  // Left until the queues are empty, so that the stored indices hold throughout the loop.
  if (listsDirty_) compactLists();
}

// Runs the closing callbacks and takes the component out of the world's lists, but leaves deleting
// it to the caller. onDisable comes before onRemove, and systems hear of it last, while it can
// still be read.
void World::finalizeComponent(Component* c) {
  if (c->registered_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
    c->onRemove();
    if (c->routineCount_ > 0) stopRoutines(*c);
    for (WorldSystem* s : systems_) s->componentRemoved(*c);
    const int order = c->type_->updateOrder;
    // Clearing the entry instead of erasing it keeps the indices of the components behind it
    // valid.
    if (c->updateIndex_ >= 0) orderedList(updaters_, order)[static_cast<size_t>(c->updateIndex_)] = nullptr;
    if (c->fixedIndex_ >= 0) orderedList(fixedUpdaters_, order)[static_cast<size_t>(c->fixedIndex_)] = nullptr;
    if (c->typeIndex_ >= 0) byType_[static_cast<size_t>(c->type_->id)][static_cast<size_t>(c->typeIndex_)] = nullptr;
    if (c->startQueued_) {
      auto it = std::find(startQueue_.begin(), startQueue_.end(), c);
      if (it != startQueue_.end()) *it = nullptr;
    }
    listsDirty_ = true;
  } else {
    for (WorldSystem* s : systems_) s->componentRemoved(*c);
  }
}

void World::finalizeObject(SceneObject* o) {
  // Callbacks run for the whole tree before any of it is released, so they can still reach every
  // object in it.
  finalizeCallbacks(o);
  releaseTree(o);
}

// A parent's components hear of the removal first, while its children still exist.
void World::finalizeCallbacks(SceneObject* o) {
  for (Component* c : o->components_) finalizeComponent(c);
  for (SceneObject* ch : o->children_) finalizeCallbacks(ch);
  if (o->registered_ && o->tag_ < byTag_.size()) {
    auto& b = byTag_[o->tag_];
    auto it = std::find(b.begin(), b.end(), o);
    if (it != b.end()) *it = nullptr;
    listsDirty_ = true;
  }
  --liveObjects_;
}

void World::releaseTree(SceneObject* o) {
  // Asked again at each level: when a parent is not taken into a pool, a child that is a template
  // copy may still be.
  if (returnToPool(o)) return;
  for (SceneObject* ch : o->children_) {
    ch->parent_ = nullptr;
    releaseTree(ch);
  }
  for (Component* c : o->components_) delete c;
  // The shell is reset before it is listed, since allocObject hands it out as it is.
  o->reset();
  freeObjects_.push_back(o);
}

// Closes the gaps while keeping the order, which updates and lookups follow. From A, null, B the
// result is A at 0 and B at 1, with B's stored index changed from 2 to 1. Tag buckets and the
// start queue have no stored indices, so a plain erase serves them.
void World::compactLists() {
  auto compact = [](std::vector<Component*>& list, int32_t Component::*index) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (Component* c = list[r]) {
        c->*index = static_cast<int32_t>(w);
        list[w++] = c;
      }
    }
    list.resize(w);
  };
  for (auto& l : updaters_) compact(l.items, &Component::updateIndex_);
  for (auto& l : fixedUpdaters_) compact(l.items, &Component::fixedIndex_);
  for (auto& bucket : byType_) compact(bucket, &Component::typeIndex_);
  for (auto& bucket : byTag_) bucket.erase(std::remove(bucket.begin(), bucket.end(), nullptr), bucket.end());
  startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
  listsDirty_ = false;
}

// The world keeps the pointer but does not own the system. It must stay alive until removeSystem,
// or until the world is gone, since the world's destructor still reports removed components to it.
void World::addSystem(WorldSystem* system) { systems_.push_back(system); }

void World::removeSystem(WorldSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

}  // namespace engine
