// The frame: time, start, fixed steps, updates, scheduled calls, routines, removals and scene
// loads, in the order documented in world.h.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine {

void World::step(float realDeltaSeconds) {
  float real = std::clamp(realDeltaSeconds, 0.0f, time_.maxDeltaTime);
  time_.unscaledDeltaTime = real;
  time_.deltaTime = real * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += real;
  ++time_.frameCount;

  runStarts();
  runFixedSteps();
  runUpdates();
  runScheduledCalls();
  runRoutines();

  while (!timedRemovals_.empty() && timedRemovals_.front().due <= time_.time) {
    std::pop_heap(timedRemovals_.begin(), timedRemovals_.end(), TimedRemoval::later);
    ObjectRef ref = timedRemovals_.back().object;
    timedRemovals_.pop_back();
    destroy(ref.get());
  }
  flushRemovals();
  performPendingLoad();
}

void World::runStarts() {
  // Index loop: a start may enable or create more components, which start this frame too.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->start();
  }
  startQueue_.clear();
}

void World::runFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  const float dt = time_.fixedDeltaTime;
  // A frame's delta is capped, so at most a handful of steps run; the cap guards against a
  // fixed step set smaller than the frame cap allows for.
  int steps = 0;
  while (fixedAccumulator_ >= dt - 1e-7 && steps < 16) {
    fixedAccumulator_ -= dt;
    ++steps;
    time_.inFixedStep = true;
    time_.deltaTime = dt;
    forEachOrdered(fixedUpdaters_, [](Component* c) {
      if (c->started_ && c->enabled_ && !c->removed_ && c->object_->activeInHierarchy_) c->fixedUpdate();
    });
    for (WorldSystem* s : systems_) s->fixedStep(dt);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  if (steps == 16) fixedAccumulator_ = 0.0;
}

// Components added during a pass have not started; they join next frame. A callback may add
// the first component of a new order, which inserts a list: lists are reached by index and the
// current one found again by its order.
template <class Fn>
void World::forEachOrdered(std::vector<OrderedList>& lists, Fn&& fn) {
  for (size_t b = 0; b < lists.size(); ++b) {
    const int order = lists[b].order;
    const size_t n = lists[b].items.size();
    for (size_t i = 0; i < n; ++i) {
      while (lists[b].order != order) ++b;
      if (Component* c = lists[b].items[i]) fn(c);
    }
    while (lists[b].order != order) ++b;
  }
}

void World::runUpdates() {
  forEachOrdered(updaters_, [](Component* c) {
    if (c->started_ && c->enabled_ && !c->removed_ && c->object_->activeInHierarchy_) c->update();
  });
}

// --- calls by name ---------------------------------------------------------------------------

bool World::invoke(Component& target, std::string_view method, float delaySeconds, Value arg) {
  const MethodInfo* m = target.type().method(method);
  if (!m) {
    logError("invoke: ", target.type().name, " has no method \"", method, "\" callable by name");
    return false;
  }
  calls_.push_back(ScheduledCall{time_.time + std::max(0.0f, delaySeconds), nextCallSeq_++, Ref<Component>(&target),
                                 m, std::move(arg), false});
  std::push_heap(calls_.begin(), calls_.end(), ScheduledCall::later);
  return true;
}

bool World::isInvoking(const Component& target, std::string_view method) const {
  Ref<Component> ref(&target);
  for (const ScheduledCall& c : calls_) {
    if (!c.cancelled && c.target == ref && (method.empty() || c.method->name == method)) return true;
  }
  return false;
}

void World::cancelInvoke(const Component& target, std::string_view method) {
  Ref<Component> ref(&target);
  for (ScheduledCall& c : calls_) {
    if (c.target == ref && (method.empty() || c.method->name == method)) c.cancelled = true;
  }
}

void World::runScheduledCalls() {
  // Calls scheduled while this runs (even with no delay) wait for the next frame, so a method
  // that schedules itself cannot spin.
  const uint64_t limit = nextCallSeq_;
  thread_local std::vector<ScheduledCall> deferred;
  deferred.clear();
  while (!calls_.empty() && calls_.front().due <= time_.time) {
    std::pop_heap(calls_.begin(), calls_.end(), ScheduledCall::later);
    ScheduledCall call = std::move(calls_.back());
    calls_.pop_back();
    if (call.seq >= limit) {
      deferred.push_back(std::move(call));
      continue;
    }
    if (call.cancelled) continue;
    Component* target = call.target.get();
    if (!target) continue;  // removed: dropped
    if (!call.method->call(*target, call.arg)) {
      logError("invoke: ", target->type().name, ".", call.method->name, " cannot take ", valueToString(call.arg));
    }
  }
  for (ScheduledCall& c : deferred) {
    calls_.push_back(std::move(c));
    std::push_heap(calls_.begin(), calls_.end(), ScheduledCall::later);
  }
}

size_t World::pendingCallCount() const { return calls_.size(); }
size_t World::routineCount() const { return routines_.size(); }

// --- routines --------------------------------------------------------------------------------

void World::startRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = &owner;
  entry->ownerRef = Ref<Component>(&owner);
  entry->root = h;
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  ++owner.routineCount_;
  // Runs at once up to its first wait.
  RoutineEntry* outer = runningRoutine_;
  runningRoutine_ = e;
  h.resume();
  runningRoutine_ = outer;
  if (e->cancelled || h.done()) {
    h.destroy();
    e->root = nullptr;
    if (!e->cancelled && owner.routineCount_ > 0) --owner.routineCount_;
  }
}

void World::stopRoutines(Component& owner) {
  for (auto& e : routines_) {
    if (e->owner != &owner || !e->root || e->cancelled) continue;
    if (e.get() == runningRoutine_) {
      e->cancelled = true;  // destroyed once it suspends
    } else {
      e->root.destroy();
      e->root = nullptr;
    }
  }
  owner.routineCount_ = 0;
}

bool World::routineReady(const Routine::Handle& leaf, const FrameTime& t) {
  const auto& p = leaf.promise();
  switch (p.wait) {
    case WaitKind::NextFrame: return t.frameCount > p.waitFrame;
    case WaitKind::GameSeconds: return t.time >= p.wakeTime;
    case WaitKind::RealSeconds: return t.unscaledTime >= p.wakeTime;
    case WaitKind::Routine: return false;
    case WaitKind::None: return true;
  }
  return true;
}

void World::resumeRoutine(RoutineEntry& e) {
  Routine::Handle leaf = e.root;
  while (leaf.promise().child) leaf = leaf.promise().child;
  if (!routineReady(leaf, time_)) return;
  RoutineEntry* outer = runningRoutine_;
  runningRoutine_ = &e;
  leaf.promise().wait = WaitKind::None;
  leaf.resume();
  // A finished sub-routine hands control back to the routine that awaited it.
  while (!e.cancelled && leaf.done() && leaf.promise().parent) {
    Routine::Handle parent = leaf.promise().parent;
    parent.promise().child = nullptr;
    parent.promise().wait = WaitKind::None;
    parent.resume();  // the awaiter in the parent destroys the finished child
    leaf = parent;
  }
  runningRoutine_ = outer;
  if (e.cancelled || e.root.done()) {
    e.root.destroy();
    e.root = nullptr;
    if (!e.cancelled && e.owner->routineCount_ > 0) --e.owner->routineCount_;
  }
}

void World::runRoutines() {
  // Routines started during the pass have already run their first part.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.root) continue;
    if (!e.ownerRef.alive()) {
      e.root.destroy();
      e.root = nullptr;
      continue;
    }
    resumeRoutine(e);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->root; }),
                  routines_.end());
}

// --- scenes ----------------------------------------------------------------------------------

void World::loadScene(int buildIndex, LoadMode mode) {
  pendingScene_ = buildIndex;
  pendingMode_ = mode;
}

void World::onSceneLoaded(Component& owner, std::function<void(const SceneInfo&, LoadMode)> listener) {
  sceneListeners_.push_back(SceneListener{Ref<Component>(&owner), std::move(listener)});
}

void World::onSceneLoadFailed(Component& owner,
                              std::function<void(const SceneInfo&, const std::string&)> listener) {
  sceneFailListeners_.push_back(SceneFailListener{Ref<Component>(&owner), std::move(listener)});
}

void World::reportLoadFailure(int buildIndex, const std::string& error) {
  SceneInfo requested{buildIndex, sceneSource_ && buildIndex < sceneSource_->sceneCount()
                                      ? sceneSource_->sceneName(buildIndex) : std::string()};
  for (size_t i = 0; i < sceneFailListeners_.size(); ++i) {
    if (!sceneFailListeners_[i].owner.alive()) continue;
    auto callback = sceneFailListeners_[i].callback;  // a listener may add listeners
    callback(requested, error);
  }
  std::erase_if(sceneFailListeners_, [](const SceneFailListener& l) { return !l.owner.alive(); });
}

bool World::performPendingLoad() {
  if (pendingScene_ < 0) return false;
  const int index = pendingScene_;
  const LoadMode mode = pendingMode_;
  pendingScene_ = -1;
  if (!sceneSource_ || index >= sceneSource_->sceneCount()) {
    logError("loadScene: no scene with build index ", index);
    reportLoadFailure(index, "no scene with build index " + std::to_string(index));
    return false;
  }
  std::vector<SceneObject*> sources;
  if (!sceneSource_->sceneRoots(index, sources)) {
    std::string error = sceneSource_->sceneError(index);
    logError("loadScene: scene ", index, " (", sceneSource_->sceneName(index), ") has errors and was not started",
             error.empty() ? "" : ": ", error);
    reportLoadFailure(index, error);
    return false;
  }
  if (mode == LoadMode::Single) {
    for (SceneObject* r : std::vector<SceneObject*>(roots_)) {
      if (!r->keepAcrossLoads_) destroy(r);
    }
    flushRemovals();
  }
  std::vector<SceneObject*> created;
  copyGroup(sources, index, created);
  activeScene_ = SceneInfo{index, sceneSource_->sceneName(index)};
  time_.sceneLoadTime = time_.time;
  for (SceneObject* r : created) runCreationCallbacks(r);

  // Listeners added by the callbacks above hear of this load too.
  for (size_t i = 0; i < sceneListeners_.size(); ++i) {
    if (sceneListeners_[i].owner.alive()) {
      auto callback = sceneListeners_[i].callback;  // a listener may add listeners
      callback(activeScene_, mode);
    }
  }
  sceneListeners_.erase(std::remove_if(sceneListeners_.begin(), sceneListeners_.end(),
                                       [](const SceneListener& l) { return !l.owner.alive(); }),
                        sceneListeners_.end());
  return true;
}

}  // namespace engine
