#pragma once
// The world: every live scene object and component, the lifecycle dispatch, the frame, time,
// scheduled calls, routines, removals and scene loads.
//
// One frame (World::step), after the platform has turned its events into input:
//   2. frame time: the real elapsed time capped at 0.1 s, times the time scale;
//   3. start of every component enabled since the last frame;
//   4. fixed steps (1/50 s) while the accumulator allows: fixedUpdate callbacks, then each
//      system's fixed step (the physics step and its contact callbacks);
//   5. update of every active, enabled component: by its type's declared update order (see
//      UpdateOrder; the same order holds for fixedUpdate in step 4), then in creation order;
//   6. calls scheduled by name whose time has come, then routines whose wait is over;
//   7. removals requested this frame and timed removals that are due;
//   8. a requested scene load: objects not kept alive are removed, the new scene is created
//      (creation and enable callbacks), then the load notification is sent.
// Drawing follows, outside the world.
//
// Exactly one world runs at a time; World::current() reaches it from code that has no object
// at hand (references, routines, free helpers).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_ref.h"
#include "engine/core/type_registry.h"

namespace engine {

struct FrameTime {
  float deltaTime = 0.0f;           // seconds of game time this frame (fixedDeltaTime in fixed steps)
  float unscaledDeltaTime = 0.0f;   // real seconds this frame, capped at maxDeltaTime
  float fixedDeltaTime = 0.02f;
  float maxDeltaTime = 0.1f;
  float timeScale = 1.0f;
  double time = 0.0;                // game seconds since the world began
  double unscaledTime = 0.0;
  double sceneLoadTime = 0.0;       // `time` when the last scene load finished
  uint64_t frameCount = 0;
  bool inFixedStep = false;

  float timeSinceLevelLoad() const { return static_cast<float>(time - sceneLoadTime); }
};

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
};

enum class LoadMode { Single, Additive };

// Where scene content comes from (the content loader implements it).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int sceneCount() const = 0;
  virtual std::string sceneName(int buildIndex) const = 0;
  // The root objects of the scene's stored trees, to be copied for each load; false (with the
  // errors logged) when the scene cannot be started.
  virtual bool sceneRoots(int buildIndex, std::vector<SceneObject*>& roots) = 0;
  // Why the scene could not be started (the first error's file, object and field), once
  // sceneRoots has refused it.
  virtual std::string sceneError(int buildIndex) const { return {}; }
};

// Engine modules with per-step work of their own (physics, for one) hook in here.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // After the fixedUpdate callbacks of each fixed step.
  virtual void fixedStep(float dt) {}
  // When a component is about to be deleted (after its onRemove).
  virtual void componentRemoved(Component& c) {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  // Unique to this world in the process: a later world never has it, even at the same address
  // and frame count, so a cache keyed on it cannot be taken for another world's.
  uint64_t generation() const { return generation_; }

  // --- objects ------------------------------------------------------------------------------
  // A new active object, as a root or under `parent` (local pose at the origin).
  SceneObject* createObject(std::string_view name, SceneObject* parent = nullptr);
  Component* addComponent(SceneObject& object, const TypeInfo& type);
  template <class T> T* addComponent(SceneObject& object);
  // Removes the object and its subtree. It counts as gone at once; callbacks run and memory is
  // reclaimed at the end of the frame. With a delay, the removal happens once that many seconds
  // of game time have passed (if the object still exists then).
  void destroy(SceneObject* object, float delaySeconds = 0.0f);
  void destroy(Component* component);
  // Keeps a root object (and its subtree) alive across scene loads.
  void keepAcrossLoads(SceneObject* object);

  // --- templates ----------------------------------------------------------------------------
  // A stored object: never active, never updated, copied by instantiate.
  SceneObject* createTemplateObject(std::string_view name, SceneObject* parent = nullptr);
  Component* addTemplateComponent(SceneObject& object, const TypeInfo& type);
  // Finishes a group of template trees that were authored together (one file): numbers their
  // objects so that copies can remap references between them.
  void sealTemplate(const std::vector<SceneObject*>& roots);
  // Copies a sealed group as a whole (a scene's roots); the copies' callbacks have not run yet.
  void copyGroup(const std::vector<SceneObject*>& roots, int sceneIndex, std::vector<SceneObject*>& outRoots);
  // Copies a template tree at a world pose, or under a parent (local pose as stored, or the
  // stored pose taken as a world pose when worldPoseStays). References inside the template
  // point into the copy. Creation and enable callbacks run at once. Null for a null template.
  // A removed copy whose tree still has the template's shape (same children, same component
  // types) goes back to a pool kept per template, and a later copy is rebuilt in its memory:
  // pose, flags and names from the template, each component copy-constructed again from the
  // template's, and the same callbacks as for a new copy. Steady streams of shots and effects
  // allocate nothing this way.
  SceneObject* instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  SceneObject* instantiate(const TemplateRef& t, SceneObject* parent = nullptr);
  void destroyTemplate(SceneObject* root);
  // Makes copies of the template ahead, into its pool, until it holds `count`: for a stream of
  // copies whose peak comes late in a battle (no callbacks run; instantiate takes them).
  void reserveCopies(const TemplateRef& t, int count);
  // Copies a sealed template tree into another template under construction (a template placed
  // inside a scene or another template file); references inside it point into the copy.
  SceneObject* copyTemplateInto(const TemplateRef& t, SceneObject* parent);
  // Copies a live object and its subtree under a parent (or as a root), keeping its local pose
  // and its active flags. References from inside the subtree to objects and components inside
  // it point into the copy; references outside it are kept. Creation and enable callbacks run
  // at once (for the active parts). Null for a null, removed or template source.
  SceneObject* copyObject(const SceneObject* source, SceneObject* parent = nullptr);

  // --- lookups ------------------------------------------------------------------------------
  // The first active object with the tag, or null; all active objects with it.
  SceneObject* findWithTag(TagId tag) const;
  void findAllWithTag(TagId tag, std::vector<SceneObject*>& out) const;
  // An object by path from a root ("Root/Child"); only active objects unless includeInactive.
  SceneObject* findObject(std::string_view path, bool includeInactive = true) const;
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // The first component of exactly this type (or derived, for unregistered base types) on an
  // active object, or anywhere with includeInactive.
  template <class T> T* findFirst(bool includeInactive = false) const;
  Component* findFirst(const TypeInfo& type, bool includeInactive = false) const;

  // --- time, random, frame ------------------------------------------------------------------
  const FrameTime& time() const { return time_; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
  void setFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
  Random& random() { return random_; }
  // Runs one frame with this many real seconds elapsed (steps 2 to 8 above).
  void step(float realDeltaSeconds);

  void addSystem(WorldSystem* system);
  void removeSystem(WorldSystem* system);

  // --- scheduling ---------------------------------------------------------------------------
  bool invoke(Component& target, std::string_view method, float delaySeconds, Value arg = {});
  bool isInvoking(const Component& target, std::string_view method) const;
  void cancelInvoke(const Component& target, std::string_view method);  // "" cancels all
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(Component& owner);

  // --- scenes -------------------------------------------------------------------------------
  void setSceneSource(SceneSource* source) { sceneSource_ = source; }
  SceneSource* sceneSource() const { return sceneSource_; }
  // Loads the scene at the end of this frame (a later request in the same frame wins).
  void loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  // Performs a pending load now (used at start-up, before the first frame).
  bool performPendingLoad();
  const SceneInfo& activeScene() const { return activeScene_; }
  // Called after every load, once the new scene's objects exist and before their first frame.
  // The listener is dropped when its owner is removed.
  void onSceneLoaded(Component& owner, std::function<void(const SceneInfo&, LoadMode)> listener);
  // Called when a requested load is refused (no such scene, or its content has errors): the
  // scene asked for and the reason. The running scene stays as it was.
  void onSceneLoadFailed(Component& owner, std::function<void(const SceneInfo& requested, const std::string& error)> listener);

  // --- statistics ---------------------------------------------------------------------------
  size_t objectCount() const { return liveObjects_; }
  size_t pendingCallCount() const;
  size_t routineCount() const;

 private:
  friend class SceneObject;
  friend class Component;
  struct ScheduledCall;
  struct RoutineEntry;
  struct TimedRemoval;
  struct SceneListener;
  struct SceneFailListener;
  class CopyRemap;
  class LiveCopyRemap;

  SceneObject* newObject(std::string_view name, SceneObject* parent, bool isTemplate);
  Component* attach(SceneObject& object, Component* c, const TypeInfo& type, bool registerNow);
  void registerTree(SceneObject* o, int sceneIndex);
  void registerComponent(Component* c);
  void runCreationCallbacks(SceneObject* o);
  SceneObject* copyTree(const SceneObject* src, SceneObject* parent, std::vector<SceneObject*>& copies,
                        bool asTemplate = false, std::vector<const SceneObject*>* sources = nullptr);
  void remapCopies(const SceneObject* group, const std::vector<SceneObject*>& copies);
  SceneObject* instantiateAt(const TemplateRef& t, SceneObject* parent, const Vec3* position, const Quat* rotation);
  void refreshActive(SceneObject* o, bool parentActive);
  void componentActivated(Component* c);
  void componentDeactivated(Component* c);
  void markRemoved(SceneObject* o);
  void flushRemovals();
  void finalizeObject(SceneObject* o);
  void finalizeCallbacks(SceneObject* o);
  void releaseTree(SceneObject* o);
  void finalizeComponent(Component* c);
  void compactLists();
  void runStarts();
  void runFixedSteps();
  void runUpdates();
  void runScheduledCalls();
  void runRoutines();
  // Resumes the innermost waiting part of a routine and unwinds finished sub-routines.
  void resumeRoutine(RoutineEntry& e);
  static bool routineReady(const Routine::Handle& leaf, const FrameTime& t);
  void retag(SceneObject* o, TagId oldTag, TagId newTag);
  void setRootIndex(SceneObject* o, bool isRoot);
  SceneObject* allocObject();
  // Template pools (world_pool.cpp).
  struct TemplatePool {
    const SceneObject* source = nullptr;  // null once the template is destroyed
    std::vector<SceneObject*> trees;
  };
  static constexpr size_t kMaxPooledTrees = 256;
  bool returnToPool(SceneObject* o);
  SceneObject* takeFromPool(const SceneObject* src, SceneObject* parent, std::vector<SceneObject*>& copies);
  void rebuildFromTemplate(SceneObject* o, const SceneObject* src, std::vector<SceneObject*>& copies);
  void retireTree(SceneObject* o);
  void dropPool(int32_t index, const SceneObject* src);
  void freePooledTree(SceneObject* o, const SceneObject* src);

  FrameTime time_;
  Random random_;
  uint64_t generation_ = 0;
  uint64_t nextSerial_ = 1;
  uint64_t nextCallSeq_ = 1;
  size_t liveObjects_ = 0;
  double fixedAccumulator_ = 0.0;

  std::vector<SceneObject*> roots_;
  // The per-frame and fixed-step lists, one per declared update order, sorted by order. A
  // component's updateIndex_ / fixedIndex_ is its place in the list of its type's order.
  struct OrderedList {
    int order = 0;
    std::vector<Component*> items;
  };
  static std::vector<Component*>& orderedList(std::vector<OrderedList>& lists, int order);
  template <class Fn>
  static void forEachOrdered(std::vector<OrderedList>& lists, Fn&& fn);
  std::vector<OrderedList> updaters_;
  std::vector<OrderedList> fixedUpdaters_;
  std::vector<std::vector<Component*>> byType_;
  std::vector<std::vector<SceneObject*>> byTag_;
  std::vector<Component*> startQueue_;
  bool listsDirty_ = false;

  std::vector<SceneObject*> removalQueue_;
  std::vector<Component*> componentRemovalQueue_;
  std::vector<SceneObject*> flushObjects_;       // removalQueue_'s other buffer
  std::vector<Component*> flushComponents_;      // componentRemovalQueue_'s other buffer
  std::vector<TimedRemoval> timedRemovals_;
  std::vector<ScheduledCall> calls_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineEntry* runningRoutine_ = nullptr;
  std::vector<SceneListener> sceneListeners_;
  std::vector<SceneFailListener> sceneFailListeners_;
  void reportLoadFailure(int buildIndex, const std::string& error);
  std::vector<WorldSystem*> systems_;
  std::vector<SceneObject*> freeObjects_;  // recycled object shells
  std::vector<SceneObject*> templateRoots_;  // template trees not yet destroyed (the world owns them)
  std::vector<TemplatePool> pools_;          // by a template root's poolIndex_, never reused
  bool flushing_ = false;  // trees pooled during a flush may still be in its lists: none is taken

  SceneSource* sceneSource_ = nullptr;
  SceneInfo activeScene_;
  int pendingScene_ = -1;
  LoadMode pendingMode_ = LoadMode::Single;
};

// --- template definitions --------------------------------------------------------------------

template <class T>
T* World::addComponent(SceneObject& object) {
  const TypeInfo* type = TypeRegistry::typeOf<T>();
  return type ? static_cast<T*>(addComponent(object, *type)) : nullptr;
}

template <class T>
T* SceneObject::addComponent() {
  return world_->addComponent<T>(*this);
}

template <class T>
T* World::findFirst(bool includeInactive) const {
  if (const TypeInfo* type = TypeRegistry::typeOf<T>()) {
    return static_cast<T*>(findFirst(*type, includeInactive));
  }
  for (const auto& bucket : byType_) {
    for (Component* c : bucket) {
      if (c && c->alive() && (includeInactive || c->object().activeInHierarchy())) {
        if (T* t = dynamic_cast<T*>(c)) return t;
      }
    }
  }
  return nullptr;
}

// Short forms for game code, on the running world.
inline World& world() { return *World::current(); }
inline const FrameTime& frameTime() { return World::current()->time(); }
inline float deltaTime() { return World::current()->time().deltaTime; }

}  // namespace engine
