#pragma once
// An authoring aid: collects the children of its object as waypoints, in child order. The
// renderer's debug overlay draws them (spheres, and lines red where a line test is blocked).
#include <vector>

#include "engine/core/component.h"

class WaypointGroup : public engine::Component {
 public:
  bool drawWaypoints = true;
  std::vector<engine::ObjectRef> wayPoints;
  engine::ObjectRef myTransform;

  void start() override { Collect(); }
  // Rebuilds wayPoints from the children of the object.
  void Collect();
};
