#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; a routine that does ends here rather than taking the frame down.
  logError("a routine ended with an exception");
}

bool Routine::SubAwaiter::await_suspend(Handle parent) noexcept {
  child.promise().parent = parent;
  child.resume();  // a sub-routine starts at once, like any routine
  if (child.done()) return false;
  parent.promise().child = child;
  parent.promise().wait = WaitKind::Routine;
  return true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  const FrameTime& t = World::current()->time();
  auto& p = h.promise();
  p.wait = kind;
  p.waitFrame = t.frameCount;
  p.wakeTime = (kind == WaitKind::RealSeconds ? t.unscaledTime : t.time) + seconds;
}

}  // namespace engine
