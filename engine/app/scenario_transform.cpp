/*
 * Maps the Transform member names used in scripts to the getters and setters of SceneObject. Both
 * functions turn the name into a Member through memberOf and then switch on it, reading into a
 * three-component Reading or writing from three floats.
 */
#include "engine/app/scenario_transform.h"

#include "engine/core/scene_object.h"

namespace engine {
namespace {

// A new member needs a name in memberOf and a case in both switches. None stands for an unknown
// name.
enum class Member { Position, LocalPosition, EulerAngles, LocalEulerAngles, LocalScale, None };

// The match is exact, including case.
Member memberOf(std::string_view name) {
  if (name == "position") return Member::Position;
  if (name == "localPosition") return Member::LocalPosition;
  if (name == "eulerAngles") return Member::EulerAngles;
  if (name == "localEulerAngles") return Member::LocalEulerAngles;
  if (name == "localScale") return Member::LocalScale;
  return Member::None;
}

}  // namespace

// Leaves out untouched when the name is unknown.
bool readTransform(const SceneObject& o, std::string_view member, Reading& out) {
  Vec3 v(0.0f);
  Member m = memberOf(member);
  switch (m) {
    case Member::Position: v = o.position(); break;
    case Member::LocalPosition: v = o.localPosition(); break;
    case Member::EulerAngles: v = o.eulerAngles(); break;
    case Member::LocalEulerAngles: v = o.localEulerAngles(); break;
    case Member::LocalScale: v = o.localScale(); break;
    case Member::None: return false;
  }
  const float xyz[3] = {v.x, v.y, v.z};
  // The last argument marks the two Euler members as angles, a mark readMember carries on to
  // single components.
  out = vectorReading(xyz, 3, m == Member::EulerAngles || m == Member::LocalEulerAngles);
  return true;
}

std::string writeTransform(SceneObject& o, std::string_view member, const std::vector<float>& xyz) {
  Member m = memberOf(member);
  if (m == Member::None) return "Transform has no member " + std::string(member);
  // Must come before the indexing below, since callers pass on however many numbers the script
  // gave.
  if (xyz.size() != 3) return "Transform." + std::string(member) + " takes three numbers \"X Y Z\"";
  Vec3 v(xyz[0], xyz[1], xyz[2]);
  switch (m) {
    case Member::Position: o.setPosition(v); break;
    case Member::LocalPosition: o.setLocalPosition(v); break;
    case Member::EulerAngles: o.setEulerAngles(v); break;
    case Member::LocalEulerAngles: o.setLocalEulerAngles(v); break;
    case Member::LocalScale: o.setLocalScale(v); break;
    case Member::None: break;
  }
  return {};
}

}  // namespace engine
