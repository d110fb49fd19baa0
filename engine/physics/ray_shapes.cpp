/*
 * Finds where a ray first enters a box, sphere or capsule. rayPrimitive turns the world ray into
 * the shape's frame, where the shape is centred and axis-aligned, hands it to the solver for its
 * type, and rotates the resulting normal back. The pose only rotates and moves, so distances found
 * locally are world distances. Solvers write their outputs only with a hit, and refuse origins
 * inside the shape.
 */
#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Ray in the shape's own frame: o + t d, |d| = 1.
struct LocalRay {
  btVector3 o;
  btVector3 d;
};

// Narrows the span [enter, leave] axis by axis and remembers which axis set the entry, as that is
// the face hit. With half extent 1, origin x -5 and direction +x, the span is 4 to 6 and the
// normal is -x.
bool rayBox(const btVector3& half, const LocalRay& r, float maxT, float& t, btVector3& normal) {
  float enter = -SIMD_INFINITY;
  float leave = SIMD_INFINITY;
  int axis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float o = r.o[i], d = r.d[i], h = half[i];
    if (o < -h || o > h) inside = false;
    // Parallel to this pair of faces: the ray either lies between them all along or never does,
    // and dividing by d would be unsafe.
    if (std::abs(d) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    float near = (-h - o) / d, far = (h - o) / d;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      axis = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  // `inside` includes the surface, so a ray starting on a face hits nothing. A negative entry
  // means the box lies behind the origin.
  if (inside || axis < 0 || enter < 0.0f || enter > maxT) return false;
  t = enter;
  normal.setZero();
  normal[axis] = r.d[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

// The first entry into a sphere at `centre`, for an origin outside it.
bool raySphere(const btVector3& centre, float radius, const LocalRay& r, float maxT, float& t, btVector3& normal) {
  // Solves t² + 2bt + c = 0, which has no leading factor because |d| = 1. From (-5,0,0) along +x
  // to a unit sphere at 0: b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
  const btVector3 m = r.o - centre;
  const float b = m.dot(r.d);
  const float c = m.length2() - radius * radius;
  if (c <= 0.0f || b > 0.0f) return false;  // inside, or outside and pointing away
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float hitT = -b - std::sqrt(disc);
  if (hitT > maxT) return false;
  // Rounding can push the entry slightly below 0 for an origin just outside the surface.
  t = std::max(hitT, 0.0f);
  normal = (m + r.d * t) / radius;
  return true;
}

bool rayCapsule(int axis, float radius, float halfHeight, const LocalRay& r, float maxT, float& t,
                btVector3& normal) {
  // Inside when the origin is within `radius` of the core segment.
  btVector3 nearest(0, 0, 0);
  nearest[axis] = std::clamp(r.o[axis], -halfHeight, halfHeight);
  if ((r.o - nearest).length2() <= radius * radius) return false;
  bool found = false;
  // The side: the infinite cylinder, kept where it lies between the caps.
  btVector3 o = r.o, d = r.d;
  // Without the axis component this is a ray against a circle. `d` is no longer unit, so `a` stays
  // in the formula, and sideT still measures along the full ray.
  o[axis] = 0.0f;
  d[axis] = 0.0f;
  const float a = d.length2();
  // A ray along the axis can only enter through a cap.
  if (a > 1e-12f) {
    const float b = o.dot(d);
    const float c = o.length2() - radius * radius;
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float sideT = (-b - std::sqrt(disc)) / a;
      const float along = r.o[axis] + sideT * r.d[axis];
      if (sideT >= 0.0f && sideT <= maxT && std::abs(along) <= halfHeight) {
        t = sideT;
        normal = (o + d * sideT) / radius;
        found = true;
      }
    }
  }
  // The caps.
  for (float end : {-halfHeight, halfHeight}) {
    btVector3 centre(0, 0, 0);
    centre[axis] = end;
    float capT = 0.0f;
    btVector3 capNormal;
    // Whole spheres are tested, not halves. They lie within the capsule, so the nearest of the
    // side and sphere hits is the true entry.
    if (raySphere(centre, radius, r, found ? t : maxT, capT, capNormal) && (!found || capT < t)) {
      t = capT;
      normal = capNormal;
      found = true;
    }
  }
  return found;
}

}  // namespace

// Must agree with the switch in rayPrimitive: a type accepted here but not handled there would
// never be hit, as the caller does not fall back to Bullet.
bool isRayPrimitive(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool rayPrimitive(const btCollisionShape& shape, const btTransform& pose, const ShapeRay& ray, float maxDistance,
                  ShapeHit& hit) {
  const btMatrix3x3& basis = pose.getBasis();
  const LocalRay local{(ray.origin - pose.getOrigin()) * basis, ray.direction * basis};  // v * M = M^T v
  float t = 0.0f;
  btVector3 normal;
  bool found = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // Bullet stores box extents less the collision margin; this call gives the full size.
      found = rayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), local, maxDistance, t, normal);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      found = raySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), local,
                        maxDistance, t, normal);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      found = rayCapsule(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), local, maxDistance, t,
                         normal);
      break;
    }
    default:
      break;
  }
  if (!found) return false;
  hit.distance = t;
  hit.normal = (basis * normal).normalized();
  return true;
}

}  // namespace engine
