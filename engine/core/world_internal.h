/*
 * Holds the records behind World's queues: the two timed ones supply their own heap order, and
 * those that run a callback or routine keep an owner reference to test before use.
 */
#pragma once
// Records the world keeps for its queues. Private to engine/core.
#include <functional>

#include "engine/core/world.h"

namespace engine {

struct World::ScheduledCall {
  double due = 0.0;
  uint64_t seq = 0;  // ties in `due` run in scheduling order
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  Value arg;
  bool cancelled = false;

  // True when a runs after b, which makes the standard max-heap keep the earliest call at its
  // front.
  static bool later(const ScheduledCall& a, const ScheduledCall& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
};

struct World::RoutineEntry {
  Component* owner = nullptr;
  Ref<Component> ownerRef;
  Routine::Handle root;
  bool cancelled = false;
};

struct World::TimedRemoval {
  double due = 0.0;
  ObjectRef object;

  static bool later(const TimedRemoval& a, const TimedRemoval& b) { return a.due > b.due; }
};

struct World::SceneListener {
  Ref<Component> owner;
  std::function<void(const SceneInfo&, LoadMode)> callback;
};

struct World::SceneFailListener {
  Ref<Component> owner;
  std::function<void(const SceneInfo&, const std::string&)> callback;
};

}  // namespace engine
