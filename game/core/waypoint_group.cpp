/*
 * Gathers the direct children of its object into wayPoints when the component starts.
 */
#include "game/core/waypoint_group.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

REDOUBT_COMPONENT(WaypointGroup) {
  t.field("drawWaypoints", &WaypointGroup::drawWaypoints);
  t.field("wayPoints", &WaypointGroup::wayPoints);
  t.field("myTransform", &WaypointGroup::myTransform);
}

void WaypointGroup::Collect() {
  myTransform = &object();
  // Cleared first, so that calling Collect again does not list the children twice.
  wayPoints.clear();
  for (engine::SceneObject* child : object().children()) wayPoints.emplace_back(child);
}
