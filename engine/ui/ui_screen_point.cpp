#include "engine/ui/ui_screen_point.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

bool placeAtScreenPoint(SceneObject& object, Vec2 pixels) {
  // Objects without a rect share their parent's frame, so the frame is the nearest rect above.
  const UiRect* frame = nullptr;
  for (SceneObject* p = object.parent(); p && !frame; p = p->parent()) frame = p->getComponent<UiRect>();
  if (!frame || !frame->isLaidOut()) return false;
  const Vec2 scale = frame->pixelScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  // Children sit relative to the frame's pivot, in the frame's local units.
  const Rect r = frame->localRect();
  const Vec2 pivot(r.x + frame->pivot.x * r.width, r.y + frame->pivot.y * r.height);
  const Vec2 local = frame->screenToLocal(pixels) - pivot;
  object.setLocalPosition(Vec3(local, object.localPosition().z));
  return true;
}

}  // namespace engine
