/*
 * Drives a PhysicsWorld through small scenes and checks what rays hit, which contacts are reported
 * and how rigid bodies move. Most tests are tables: a row builds objects in the fixture's World,
 * changes them, steps the world or casts a ray at once, and compares the outcome with numbers
 * worked out by hand. Rows share one World and one PhysicsWorld, so they destroy what they made
 * and run a step of zero seconds before the next row begins. Contacts are gathered by a logging
 * component on the objects under test, and fields can be set by name from JSON, the way content
 * sets them. The last test swaps Bullet's allocator for a counting one to check that a settled
 * scene takes no new memory.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtx/string_cast.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

// Expected speeds depend on this step: an acceleration of 10 m/s² adds 10 * 0.02 = 0.2 m/s per
// step.
constexpr float kDt = 0.02f;

// Keeps every contact its object hears; optionally switches the other side off.
class PhysicsContactLog : public Component {
 public:
  // A copy of what a contact carried, so a test can examine it after the step is over. The
  // pointers are not owning and may be followed only while their objects live.
  struct Entry {
    SceneObject* other = nullptr;
    SceneObject* otherRigidbodyObject = nullptr;
    Collider* mine = nullptr;
    Vec3 relativeVelocity{0.0f};
    int pointCount = 0;
    std::array<ContactPoint, Contact::kMaxPoints> points{};
  };
  std::vector<Entry> contacts;
  int* heard = nullptr;                               // counts past the log's own removal
  void (*switchOther)(World&, SceneObject&) = nullptr;  // run on the other side's object

  void onContact(const Contact& c) override {
    contacts.push_back(
        Entry{c.otherObject, c.otherRigidbodyObject, c.thisCollider, c.relativeVelocity, c.pointCount, c.points});
    // Recorded and counted before switchOther runs, because that call may remove the other object
    // or switch its collider off.
    if (heard) ++*heard;
    if (switchOther) switchOther(world(), *c.otherObject);
  }
};

REDOUBT_COMPONENT(PhysicsContactLog) {}

::testing::AssertionResult vecNear(const Vec3& actual, const Vec3& expected, float tol) {
  // The tolerance holds for each axis by itself, not for the length of the difference. A NaN
  // component fails the comparison, so it can't pass unnoticed.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tol)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// Content without references, as the loader would hand fields over.
class PlainContent final : public ContentContext {
 public:
  SceneObject* resolveObject(std::string_view) override { return nullptr; }
  SceneObject* resolveTemplate(std::string_view) override { return nullptr; }
  // Turns a complaint from field loading into a test failure, so a badly written row can't go on
  // quietly with default values.
  void error(std::string_view message) override { ADD_FAILURE() << message; }
  void pushField(std::string_view) override {}
  void popField() override {}
};

// Adds a component by type name with its fields set by name from JSON, as content does.
Component* addFromContent(SceneObject* o, std::string_view type, const char* fields) {
  // The component is attached first and its fields are written afterwards, so a collider has to
  // pick up values that arrive after it was added.
  Component* c = o->addComponent(type);
  if (!c) {
    ADD_FAILURE() << "no component type " << type;
    return nullptr;
  }
  PlainContent content;
  const Json j = Json::parse(fields);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = c->type().field(it.key());
    if (!f) {
      // An unknown name fails the test but the remaining fields are still loaded, so one run shows
      // all the misspelt ones.
      ADD_FAILURE() << type << " has no field " << it.key();
      continue;
    }
    EXPECT_TRUE(f->load(*c, it.value(), content)) << type << "." << it.key();
  }
  return c;
}

// Public: the tables' set-up steps take the fixture as an argument.
class PhysicsTest : public ::testing::Test {
 public:
  World world;
  // Built from world and therefore declared after it: members are destroyed in reverse order, so
  // the physics goes while the world it refers to still exists.
  PhysicsWorld physics{world};

  // The position is in world space even under a parent: a part placed at z = 8 below a target at z
  // = 10 is hit at 7.5, not at 17.5.
  SceneObject* object(const char* name, const Vec3& position, SceneObject* parent = nullptr) {
    SceneObject* o = world.createObject(name, parent);
    o->setPosition(position);
    return o;
  }
  SceneObject* box(const char* name, const Vec3& position, const Vec3& size = Vec3(1.0f), int layer = 0) {
    SceneObject* o = object(name, position);
    o->setLayer(layer);
    o->addComponent<BoxCollider>()->size = size;
    return o;
  }
  // Still a dynamic body, but without gravity it stays where a ray is aimed however many steps are
  // run.
  Rigidbody* floatingBody(SceneObject* o) {
    auto* b = o->addComponent<Rigidbody>();
    b->useGravity = false;
    return b;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kDt);
  }
  // The object first hit along +Z from `origin`, or "" when none.
  std::string firstAlongZ(const Vec3& origin, float* distance = nullptr) {
    RaycastHit hit;
    // Uses the default mask, so objects on the Ignore Raycast layer are not found. On a miss the
    // caller's distance is left untouched.
    if (!physics.raycast(origin, kForward, PhysicsWorld::kInfinity, kDefaultRaycastLayers, hit)) return "";
    if (distance) *distance = hit.distance;
    return hit.object->name();
  }
};

// --- queries ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastReturnsNearestHitWithinReachOnMaskedLayers) {
  // Created out of distance order; along +Z from the origin: Ghost at 1.5 (Ignore Raycast),
  // Near at 3.5 (layer 8), Big at 5.01 (layer 11; its bounds begin at 1, before all others'),
  // Mid at 6.5 (layer 9), Far at 9.5 (layer 0).
  box("Far", {0, 0, 10}, {4, 4, 1});
  box("Near", {0, 0, 4}, Vec3(1.0f), 8);
  SceneObject* mid = object("Mid", {0, 0, 7});
  mid->setLayer(9);
  mid->addComponent<SphereCollider>()->radius = 0.5f;
  const Vec3 bigCentre(0, 4.9f, 6);
  SceneObject* big = object("Big", bigCentre);
  big->setLayer(11);
  big->addComponent<SphereCollider>()->radius = 5.0f;
  box("Ghost", {0, 0, 2}, Vec3(1.0f), kIgnoreRaycastLayer);
  // The ray passes 4.9 m below the centre of a 5 m sphere, so it enters sqrt(25 - 24.01) = 0.995 m
  // before z = 6, at about 5.005. Judged by its bounds, which begin at z = 1, Big would wrongly
  // come before Near.
  const float bigZ = 6.0f - std::sqrt(25.0f - 4.9f * 4.9f);
  // A sphere's normal is the line from its centre to the hit point over the radius, here about (0,
  // -0.98, -0.2).
  const Vec3 bigNormal = (Vec3(0, 0, bigZ) - bigCentre) / 5.0f;
  const Vec3 facing(0, 0, -1);

  struct Case {
    const char* label;
    float start;  // z of the origin
    float maxDistance;
    LayerMask mask;
    const char* expected;  // "" for no hit
    float hitZ;
    Vec3 normal;
  };
  const LayerMask noNear = kDefaultRaycastLayers & ~layerBit(8);
  const Case cases[] = {
      {"default mask skips Ignore Raycast", 0, PhysicsWorld::kInfinity, kDefaultRaycastLayers, "Near", 3.5f, facing},
      {"all layers", 0, PhysicsWorld::kInfinity, kAllLayers, "Ghost", 1.5f, facing},
      {"without layer 8", 0, 100.0f, noNear, "Big", bigZ, bigNormal},
      {"without layers 8 and 11", 0, 100.0f, noNear & ~layerBit(11), "Mid", 6.5f, facing},
      {"without layers 8, 9 and 11", 0, 100.0f, noNear & ~layerBit(9) & ~layerBit(11), "Far", 9.5f, facing},
      {"nearest hit just beyond reach", 0, 3.4f, kDefaultRaycastLayers, "", 0.0f, facing},
      {"nearest hit just within reach", 0, 3.6f, kDefaultRaycastLayers, "Near", 3.5f, facing},
      {"nothing on the mask", 0, 100.0f, layerBit(20), "", 0.0f, facing},
      {"starting inside a collider", 4, 100.0f, kDefaultRaycastLayers, "Big", bigZ, bigNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Vec3 origin(0, 0, c.start);
    RaycastHit hit;
    // The direction is deliberately 2 long. Reach and distance must still be in metres: if the
    // length counted, a reach of 3.4 would extend to 6.8 and find Near at 3.5.
    const bool found = physics.raycast(origin, Vec3(0, 0, 2), c.maxDistance, c.mask, hit);
    ASSERT_EQ(found, *c.expected != '\0');
    // The same ray as a segment must agree on whether and what it hits. Its end is capped at 50 m
    // because an infinite reach gives no end point, and the farthest surface is at 9.5 anyway.
    RaycastHit line;
    const bool lineFound =
        physics.linecast(origin, origin + Vec3(0, 0, std::min(c.maxDistance, 50.0f)), c.mask, &line);
    EXPECT_EQ(lineFound, found);
    if (!found) continue;
    EXPECT_EQ(hit.object->name(), c.expected);
    EXPECT_EQ(line.object, hit.object);
    EXPECT_NEAR(hit.distance, c.hitZ - c.start, 1e-3f);
    EXPECT_TRUE(vecNear(hit.point, {0, 0, c.hitZ}, 1e-3f));
    EXPECT_TRUE(vecNear(hit.normal, c.normal, 1e-3f));
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST_F(PhysicsTest, RaycastMeetsEachShapeWhereItsFieldsAndObjectPlaceIt) {
  struct Case {
    const char* label;
    std::function<void(PhysicsTest&, SceneObject&)> build;  // a target around (0, 0, 10)
    float distance;                                         // along +Z from the origin
    const char* hitObject;
    const char* bodyObject;  // "" for none
    Vec3 normal{0, 0, -1};
  };
  const Case cases[] = {
      {"box scaled by its object",
       [](PhysicsTest&, SceneObject& o) {
         // Half of a 1 m side doubled is 1 m, so the front face is at 10 - 1 = 9.
         o.setLocalScale(Vec3(2.0f));
         addFromContent(&o, "BoxCollider", R"({"size": [1, 1, 1]})");
       },
       9.0f, "Target", ""},
      {"box centre offset, scaled with the object",
       [](PhysicsTest&, SceneObject& o) {
         // The offset is scaled as well as the size: the centre moves to 10 - 1 * 2 = 8 and the
         // half depth becomes 1, which puts the front face at 7.
         o.setLocalScale({1, 1, 2});
         addFromContent(&o, "BoxCollider", R"({"size": [1, 1, 1], "center": [0, 0, -1]})");
       },
       7.0f, "Target", ""},
      {"rotated box",
       [](PhysicsTest&, SceneObject& o) {
         // A quarter turn about Y lays the 3 m side across the ray and leaves 1 m along it, so the
         // hit is at 9.5. Unturned it would be at 8.5.
         o.setRotation(quatFromEuler({0, 90, 0}));
         addFromContent(&o, "BoxCollider", R"({"size": [1, 1, 3]})");
       },
       9.5f, "Target", ""},
      {"sphere takes the largest scale axis",
       [](PhysicsTest&, SceneObject& o) {
         // Only Y is stretched, and the ray runs along Z, yet the radius becomes 0.5 * 3 = 1.5:
         // the shape stays a sphere and is met at 8.5.
         o.setLocalScale({1, 3, 1});
         addFromContent(&o, "SphereCollider", R"({"radius": 0.5})");
       },
       8.5f, "Target", ""},
      {"capsule along Z: height counts its caps",
       [](PhysicsTest&, SceneObject& o) {
         // The full length is 4 m with the caps included, so it reaches 2 m towards the ray. Were
         // the caps added on top, the hit would be at 7.5.
         addFromContent(&o, "CapsuleCollider", R"({"radius": 0.5, "height": 4, "direction": "Z"})");
       },
       8.0f, "Target", ""},
      {"upright capsule met on its side",
       [](PhysicsTest&, SceneObject& o) {
         // No direction is given, so this also checks that a capsule stands along Y by default.
         addFromContent(&o, "CapsuleCollider", R"({"radius": 0.5, "height": 4})");
       },
       9.5f, "Target", ""},
      {"upright capsule met on its top cap",  // the cap's centre 0.25 below the ray
       [](PhysicsTest&, SceneObject& o) {
         // The cap's centre is 2 - 0.5 = 1.5 above the middle, at y = -0.25. The ray therefore
         // meets the cap sqrt(0.25 - 0.0625) = 0.433 before z = 10, and the normal is (0, 0.25,
         // -0.433) / 0.5.
         o.setPosition({0, -1.75f, 10});
         addFromContent(&o, "CapsuleCollider", R"({"radius": 0.5, "height": 4})");
       },
       10.0f - std::sqrt(0.1875f), "Target", "", {0, 0.5f, -std::sqrt(0.75f)}},
      {"mesh quad, scaled",
       [](PhysicsTest&, SceneObject& o) {
         o.setLocalScale({1, 1, 2});
         // The cross product of the first triangle's edges points along +Z, while the expected
         // normal is -Z: it must face the ray whichever way the triangle is wound.
         addFromContent(&o, "MeshCollider",
                        R"({"vertices": [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1]],
                            "indices": [0, 1, 2, 0, 2, 3]})");
       },
       8.0f, "Target", ""},
      {"scenery scaled after it joined Bullet",
       [](PhysicsTest& t, SceneObject& o) {
         o.addComponent<BoxCollider>();
         // This query is what brings the collider into Bullet at its first size. Without it the
         // later scaling would be part of the first build and the row would prove nothing.
         t.firstAlongZ(Vec3(0.0f));
         o.setLocalScale(Vec3(2.0f));
       },
       9.0f, "Target", ""},
      {"rigid body scaled after it joined Bullet",
       [](PhysicsTest& t, SceneObject& o) {
         o.addComponent<BoxCollider>();
         t.floatingBody(&o);
         t.steps(1);
         o.setLocalScale(Vec3(2.0f));
       },
       9.0f, "Target", "Target"},
      {"size changed, then the shape refreshed",
       [](PhysicsTest& t, SceneObject& o) {
         auto* box = o.addComponent<BoxCollider>();
         t.firstAlongZ(Vec3(0.0f));
         box->size = Vec3(2.0f);
         // The size is written straight to the field after the shape was built, so the refresh has
         // to come after the write for the new size to count.
         box->refreshShape();
       },
       9.0f, "Target", ""},
      {"child collider of a rigid body",
       [](PhysicsTest& t, SceneObject& o) {
         t.floatingBody(&o);
         // Sits 3 m above the ray as a second part of the same body. The hit must name the part
         // really met, and the body's object separately.
         t.object("Other part", {0, 3, 10}, &o)->addComponent<BoxCollider>();
         t.object("Front part", {0, 0, 8}, &o)->addComponent<BoxCollider>();
       },
       7.5f, "Front part", "Target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject* target = object("Target", {0, 0, 10});
    c.build(*this, *target);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward, 50.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_TRUE(vecNear(hit.normal, c.normal, 1e-3f));
    EXPECT_EQ(hit.object->name(), c.hitObject);
    EXPECT_EQ(hit.rigidbodyObject ? hit.rigidbodyObject->name() : "", c.bodyObject);
    // From inside the target a ray meets nothing: there is nothing behind it.
    EXPECT_FALSE(physics.raycast({0, 0, 10}, kForward, 50.0f, kAllLayers, hit)) << hit.object->name();
    world.destroy(target);
    // Zero seconds pass, so nothing moves, but the world gets a step in which to complete the
    // removal before the next row makes its own Target.
    world.step(0.0f);
  }
}

TEST_F(PhysicsTest, QueriesSeeObjectsWhereTheyAreNow) {
  struct Case {
    const char* label;
    std::function<SceneObject*(PhysicsTest&)> build;  // the object whose box should be hit
    std::function<void(PhysicsTest&, SceneObject&)> move;
  };
  const Case cases[] = {
      {"scenery moved by code",
       [](PhysicsTest& t) { return t.box("Box", {0, 0, 10}); },
       [](PhysicsTest&, SceneObject& o) { o.setPosition({5, 0, 10}); }},
      {"collider moved with its parent",
       [](PhysicsTest& t) {
         // The collider's own object is never touched in this row. Moving the parent by 5 m
         // carries it along, and the query has to notice.
         SceneObject* parent = t.object("Parent", {0, 0, 0});
         SceneObject* o = t.object("Box", {0, 0, 10}, parent);
         o->addComponent<BoxCollider>();
         return o;
       },
       [](PhysicsTest&, SceneObject& o) { o.parent()->setPosition({5, 0, 0}); }},
      {"code-moved collider moved again",
       [](PhysicsTest& t) { return t.box("Box", {0, 0, 10}); },
       [](PhysicsTest& t, SceneObject& o) {
         o.setPosition({2, 0, 10});
         t.firstAlongZ(Vec3(0.0f));  // a query, not a step: Bullet's step refreshes bounds itself
         o.setPosition({5, 0, 10});
       }},
      {"code-moved collider moved again after a step",
       [](PhysicsTest& t) { return t.box("Box", {0, 0, 10}); },
       [](PhysicsTest& t, SceneObject& o) {
         o.setPosition({2, 0, 10});
         t.steps(1);
         o.setPosition({5, 0, 10});
       }},
      {"dynamic body teleported by code",
       [](PhysicsTest& t) {
         SceneObject* o = t.box("Box", {0, 0, 10});
         t.floatingBody(o);
         return o;
       },
       [](PhysicsTest&, SceneObject& o) { o.setPosition({5, 0, 10}); }},
      {"dynamic body moved by Bullet",
       [](PhysicsTest& t) {
         SceneObject* o = t.box("Box", {5, 3, 10});
         o->addComponent<Rigidbody>();
         return o;
       },
       [](PhysicsTest& t, SceneObject&) { t.steps(30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject* o = c.build(*this);
    world.step(kDt);  // in Bullet before it moves
    const Vec3 before = o->position();
    c.move(*this, *o);
    const Vec3 now = o->position();
    // Guards the row itself: if the box had hardly moved, the rays at the old and the new place
    // could not tell a stale position from a current one.
    ASSERT_GT(glm::length(now - before), 1.0f);
    float distance = 0.0f;
    // The ray starts 10 m in front of the box's present centre, so the near face of the 1 m box is
    // at 9.5.
    EXPECT_EQ(firstAlongZ(now - Vec3(0, 0, 10), &distance), "Box");
    EXPECT_NEAR(distance, 9.5f, 2e-3f);
    // The old place must be empty too, or the box would be found in both.
    EXPECT_EQ(firstAlongZ(before - Vec3(0, 0, 10)), "");
    // Destroys from the root because one row hangs the box under a parent, which would otherwise
    // stay in the world.
    world.destroy(o->root());
    world.step(0.0f);
  }
}

TEST_F(PhysicsTest, SwitchedOffColliderIsPassedThroughUntilSwitchedOn) {
  struct Case {
    const char* label;
    std::function<void(SceneObject& front, bool on)> setOn;
  };
  const Case cases[] = {
      {"component disabled", [](SceneObject& f, bool on) { f.getComponent<BoxCollider>()->setEnabled(on); }},
      {"object inactive", [](SceneObject& f, bool on) { f.setActive(on); }},
      {"parent inactive", [](SceneObject& f, bool on) { f.parent()->setActive(on); }},
  };
  box("Back", {0, 0, 10}, {4, 4, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Exists for the row that switches off the parent; the other rows simply carry it along.
    SceneObject* holder = object("Holder", Vec3(0.0f));
    SceneObject* front = object("Front", {0, 0, 4}, holder);
    front->addComponent<BoxCollider>();
    ASSERT_EQ(firstAlongZ(Vec3(0.0f)), "Front");
    c.setOn(*front, false);
    // Asked before any step and again after one: the query must notice the switch at once, and the
    // step must not bring the collider back.
    EXPECT_EQ(firstAlongZ(Vec3(0.0f)), "Back");
    steps(1);
    EXPECT_EQ(firstAlongZ(Vec3(0.0f)), "Back");
    c.setOn(*front, true);
    EXPECT_EQ(firstAlongZ(Vec3(0.0f)), "Front");
    steps(1);
    EXPECT_EQ(firstAlongZ(Vec3(0.0f)), "Front");
    world.destroy(holder);
    world.step(0.0f);
  }
}

TEST_F(PhysicsTest, RaycastGoesThroughTheCollidersItIsToldToPass) {
  // Along +Z: A at 3.5 and B at 5.5 are passed through, Wall at 9.5 is not; in a body, as
  // separate colliders and with a moving body's compound alike.
  SceneObject* a = box("A", {0, 0, 4});
  // Gives A a body without letting it fall, so the ray has to pass through a collider that belongs
  // to a body as well as through plain scenery.
  a->addComponent<Rigidbody>()->isKinematic = true;
  box("B", {0, 0, 6});
  box("Wall", {0, 0, 10}, {4, 4, 1});
  // A is judged by a function that gets the collider and a context pointer. The names decide here,
  // so the context is null.
  const RayPassThrough ab{[](const Collider& c, const void*) {
                            const std::string& n = c.object().name();
                            return n == "A" || n == "B";
                          },
                          nullptr};
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward, PhysicsWorld::kInfinity, kDefaultRaycastLayers, hit, ab));
  EXPECT_EQ(hit.object->name(), "Wall");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  // The wall's face at 9.5 is beyond the 9 m reach, so the answer must be no hit, not one of the
  // colliders that were passed.
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), kForward, 9.0f, kDefaultRaycastLayers, hit, ab)) << "nothing else in reach";
  ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward, PhysicsWorld::kInfinity, kDefaultRaycastLayers, hit));
  EXPECT_EQ(hit.object->name(), "A") << "without it, the nearest";
}

TEST_F(PhysicsTest, RemovedCollidersAreSkippedAtOnceAndLeaveBullet) {
  struct Case {
    const char* label;
    std::function<void(World&, SceneObject& front)> remove;
    const char* hitAfter;
    int bulletObjectsLeft;  // besides the back wall
  };
  const Case cases[] = {
      {"object removed", [](World& w, SceneObject& f) { w.destroy(&f); }, "Back", 0},
      {"parent removed", [](World& w, SceneObject& f) { w.destroy(f.parent()); }, "Back", 0},
      {"collider removed", [](World& w, SceneObject& f) { w.destroy(f.getComponent<BoxCollider>()); }, "Back", 0},
      // Without its body the collider stays, as scenery.
      {"rigid body removed", [](World& w, SceneObject& f) { w.destroy(f.getComponent<Rigidbody>()); }, "Front", 1},
  };
  box("Back", {0, 0, 10}, {4, 4, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject* holder = object("Holder", Vec3(0.0f));
    const ObjectRef holderRef(holder);  // the row may remove it
    SceneObject* front = object("Front", {0, 0, 4}, holder);
    front->addComponent<BoxCollider>();
    // Without gravity Front stays on the ray during the steps that follow.
    floatingBody(front);
    steps(1);
    ASSERT_EQ(firstAlongZ(Vec3(0.0f)), "Front");
    // The back wall and Front's body, each counted as one Bullet object.
    ASSERT_EQ(physics.bulletObjectCount(), 2);
    c.remove(world, *front);
    EXPECT_EQ(firstAlongZ(Vec3(0.0f)), c.hitAfter) << "in the frame of the removal";
    steps(2);
    EXPECT_EQ(firstAlongZ(Vec3(0.0f)), c.hitAfter);
    // The count is taken after two steps: queries must skip a removed collider immediately, but
    // leaving Bullet may take until the world has stepped.
    EXPECT_EQ(physics.bulletObjectCount(), 1 + c.bulletObjectsLeft);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward, 50.0f, kAllLayers, hit));
    // Also matters in the last row, where Front is still hit but its body is gone, so the hit must
    // no longer point to it.
    EXPECT_EQ(hit.rigidbody, nullptr);
    world.destroy(holderRef.get());
    world.step(0.0f);
  }
}

TEST(PhysicsWorldTest, TakesInCollidersMadeBeforeIt) {
  World world;
  SceneObject* o = world.createObject("Box");
  o->setPosition({0, 0, 5});
  o->addComponent<BoxCollider>();
  // Created after the collider, and no step is run before the ray, so existing colliders must be
  // found without one.
  PhysicsWorld physics(world);
  EXPECT_EQ(PhysicsWorld::of(world), &physics);
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast(Vec3(0.0f), kForward, 10.0f, kAllLayers, hit));
  EXPECT_EQ(hit.object, o);
}

// --- contacts --------------------------------------------------------------------------------

TEST_F(PhysicsTest, BodyOnGroundBothSidesHearOneContact) {
  struct Case {
    const char* label;
    const char* type;
    const char* fields;
    float height;   // of the body's centre at the start (m); it rests at 0.5
    Vec3 velocity;  // at the start (m/s)
    int fewestPoints;
  };
  const Case cases[] = {
      {"box dropped", "BoxCollider", R"({"size": [1, 1, 1]})", 3, Vec3(0.0f), 3},
      {"sphere dropped", "SphereCollider", R"({"radius": 0.5})", 3, Vec3(0.0f), 1},
      {"sphere rolling along", "SphereCollider", R"({"radius": 0.5})", 0.5f, {5, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The 1 m thick slab is centred at -0.5, which puts its top at y = 0 and a resting 1 m body's
    // centre at 0.5.
    SceneObject* ground = box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    auto* groundLog = ground->addComponent<PhysicsContactLog>();
    SceneObject* body = object("Body", {0, c.height, 0});
    addFromContent(body, c.type, c.fields);
    auto* rigidbody = static_cast<Rigidbody*>(addFromContent(body, "Rigidbody", R"({"mass": 2, "useGravity": true})"));
    rigidbody->setVelocity(c.velocity);
    auto* bodyLog = body->addComponent<PhysicsContactLog>();

    steps(200);  // 4 s: long enough to settle and fall asleep
    EXPECT_NEAR(body->position().y, 0.5f, 0.03f);
    if (c.velocity == Vec3(0.0f)) {
      EXPECT_LT(glm::length(rigidbody->velocity()), 0.05f);
      EXPECT_TRUE(rigidbody->isSleeping());
    } else {
      // At 5 m/s for 4 s it would cover 20 m, so half of that leaves room for losses while showing
      // that it kept rolling.
      EXPECT_GT(body->position().x, 10.0f);
    }

    // The body stays on the ground for the rest of the run, but a contact is heard when touching
    // starts, not on each step it lasts.
    ASSERT_EQ(bodyLog->contacts.size(), 1u);
    const auto& mine = bodyLog->contacts[0];
    EXPECT_EQ(mine.other, ground);
    // The ground has no rigid body, so that side is null, while the ground below hears the body's
    // object in both fields.
    EXPECT_EQ(mine.otherRigidbodyObject, nullptr);
    EXPECT_EQ(mine.mine, body->getComponent<Collider>());
    ASSERT_GE(mine.pointCount, c.fewestPoints);
    for (int i = 0; i < mine.pointCount; ++i) {
      EXPECT_NEAR(mine.points[i].point.y, 0.0f, 1e-3f) << "on the ground's surface";
      EXPECT_TRUE(vecNear(mine.points[i].normal, kUp, 1e-3f));
    }
    ASSERT_EQ(groundLog->contacts.size(), 1u);
    const auto& theirs = groundLog->contacts[0];
    EXPECT_EQ(theirs.other, body);
    EXPECT_EQ(theirs.otherRigidbodyObject, body);
    ASSERT_GE(theirs.pointCount, 1);
    // The reverse of the normal the body hears: each side gets it pointing from the other towards
    // itself.
    EXPECT_TRUE(vecNear(theirs.points[0].normal, -kUp, 1e-3f));
    world.destroy(ground);
    world.destroy(body);
    world.step(0.0f);
  }
}

TEST_F(PhysicsTest, CodeMovedCollidersReportEachTimeTheyStartTouching) {
  // "Mover" (a 1 m box) walks along X through waypoints at 0.1 m per frame, its position set
  // by code every frame; "Target" sits at the origin unless the row moves it.
  struct Case {
    const char* label;
    std::function<void(PhysicsTest&, SceneObject& mover, SceneObject& target)> setUp;
    std::vector<float> waypoints;  // mover x, from -3
    bool targetMovesBack;          // target walks from +3 to -3 meanwhile
    size_t contacts;               // heard by each side
    float moverSpeed = 0.0f;       // relative velocity the mover hears (m/s along X)
  };
  auto plain = [](PhysicsTest&, SceneObject&, SceneObject&) {};
  // Two 1 m boxes touch when their centres are 1 m apart. At -0.9 they overlap by 10 cm, at -1.01
  // there is a 1 cm gap that keeps the old contact alive, and at -1.05 a 5 cm gap that ends it, so
  // coming back counts as a second contact.
  const Case cases[] = {
      {"through a static wall", plain, {3}, false, 1},
      {"into a static wall, out and in again", plain, {0, -3, 0}, false, 2},
      // A waypoint repeated holds the mover there a frame each time.
      {"backed off within the breaking distance a while, then in again", plain,
       {-0.9f, -1.01f, -1.01f, -1.01f, -1.01f, -1.01f, -0.9f}, false, 1},
      {"backed off beyond it a while, then in again", plain,
       {-0.9f, -1.05f, -1.05f, -1.05f, -1.05f, -1.05f, -0.9f}, false, 2},
      {"two code-moved colliders passing through each other", plain, {3}, true, 1},
      {"spawned touching a wall, then set in place by code",
       [](PhysicsTest&, SceneObject& m, SceneObject&) { m.setPosition({-0.9f, 0, 0}); },
       {-0.9f},
       false,
       1},
      {"kinematic body through a static wall",
       [](PhysicsTest&, SceneObject& m, SceneObject&) { m.addComponent<Rigidbody>()->isKinematic = true; },
       {3},
       false,
       1,
       5.0f},
      {"against a dynamic body",
       [](PhysicsTest& t, SceneObject&, SceneObject& target) { t.floatingBody(&target); },
       {-0.9f},
       false,
       1},
      {"code-moved sphere into a static mesh wall",
       [](PhysicsTest&, SceneObject& m, SceneObject& target) {
         m.getComponent<BoxCollider>()->setEnabled(false);
         m.addComponent<SphereCollider>();
         target.getComponent<BoxCollider>()->setEnabled(false);
         // A flat 4 m by 4 m sheet in the plane x = 0. With both boxes switched off, the sphere
         // and this mesh are what can touch.
         target.addComponent<MeshCollider>()->setMesh({{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}},
                                                      {0, 1, 2, 0, 2, 3});
       },
       {3},
       false,
       1},
      {"switched-off wall",
       [](PhysicsTest&, SceneObject&, SceneObject& target) { target.getComponent<BoxCollider>()->setEnabled(false); },
       {3},
       false,
       0},
      {"layers that do not collide",
       [](PhysicsTest& t, SceneObject& m, SceneObject& target) {
         m.setLayer(5);
         target.setLayer(6);
         t.physics.setLayersCollide(5, 6, false);
       },
       {3},
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The layer matrix belongs to the shared physics world, so a row that turned the pair off
    // would affect any row placed after it.
    physics.setLayersCollide(5, 6, true);
    SceneObject* mover = box("Mover", {-3, 0, 0});
    SceneObject* target = box("Target", c.targetMovesBack ? Vec3(3, 0, 0) : Vec3(0.0f));
    c.setUp(*this, *mover, *target);
    auto* moverLog = mover->addComponent<PhysicsContactLog>();
    auto* targetLog = target->addComponent<PhysicsContactLog>();
    // Both join Bullet where they start. In the row spawned touching, this step may already find
    // the contact, and setting the same position again must not report another.
    world.step(kDt);
    for (float goal : c.waypoints) {
      // The body runs at least once per waypoint, so a goal already reached still costs one step.
      // That is how repeated waypoints hold the mover in place.
      do {
        // A move of 0.1 m in 0.02 s is 5 m/s, the speed the kinematic row expects to hear. A
        // collider without a body is expected to report zero although it moves as fast.
        mover->setPosition(moveToward(mover->position(), {goal, 0, 0}, 0.1f));
        if (c.targetMovesBack) target->setPosition(moveToward(target->position(), {-3, 0, 0}, 0.1f));
        world.step(kDt);
      } while (std::abs(mover->position().x - goal) > 1e-3f);
    }
    // More steps at rest, to catch a contact repeated or delivered late.
    steps(10);
    EXPECT_EQ(moverLog->contacts.size(), c.contacts);
    EXPECT_EQ(targetLog->contacts.size(), c.contacts);
    // Rows that expect no contact have nothing to compare, and a missing one has already failed
    // the counts above.
    if (!moverLog->contacts.empty() && !targetLog->contacts.empty()) {
      EXPECT_EQ(moverLog->contacts[0].other, target);
      EXPECT_EQ(targetLog->contacts[0].other, mover);
      // Normals point from the other side toward the hearer.
      EXPECT_LT(moverLog->contacts[0].points[0].normal.x, -0.5f);
      EXPECT_GT(targetLog->contacts[0].points[0].normal.x, 0.5f);
      EXPECT_TRUE(vecNear(moverLog->contacts[0].relativeVelocity, {c.moverSpeed, 0, 0}, 1e-2f));
      // Relative velocity is the hearer's minus the other's, so the wall hears -5 where the
      // kinematic mover hears 5.
      EXPECT_TRUE(vecNear(targetLog->contacts[0].relativeVelocity, {-c.moverSpeed, 0, 0}, 1e-2f));
    }
    world.destroy(mover);
    world.destroy(target);
    world.step(0.0f);
  }
}

TEST_F(PhysicsTest, ContactOfAColliderTheOtherSideSwitchesOffIsDropped) {
  struct Case {
    const char* label;
    void (*switchOff)(World&, SceneObject& other);
  };
  const Case cases[] = {
      {"other object removed", [](World& w, SceneObject& o) { w.destroy(&o); }},
      {"other collider switched off", [](World&, SceneObject& o) { o.getComponent<Collider>()->setEnabled(false); }},
  };
  // Both sides switch the other off; whichever hears first leaves the other nothing to hear.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject* a = box("A", {-1.5f, 0, 0});
    SceneObject* b = box("B", {1.5f, 0, 0});
    const ObjectRef refA(a), refB(b);
    // Kept outside the logs, because in the first row a log is removed along with its object.
    int heard = 0;
    for (SceneObject* o : {a, b}) {
      auto* log = o->addComponent<PhysicsContactLog>();
      log->heard = &heard;
      log->switchOther = c.switchOff;
    }
    world.step(kDt);
    // The centres start 3 m apart and close by 0.2 m a step, so after the tenth step they are 1 m
    // apart and the faces meet.
    for (int i = 0; i < 10; ++i) {
      // Either object may be gone by now, so each is reached through its reference and not through
      // the raw pointer.
      if (refA) a->setPosition(a->position() + Vec3(0.1f, 0, 0));
      if (refB) b->setPosition(b->position() - Vec3(0.1f, 0, 0));
      world.step(kDt);
    }
    // Exactly one: zero would mean the meeting was missed, two that a contact was still delivered
    // after its collider had been removed or switched off.
    EXPECT_EQ(heard, 1);
    world.destroy(refA.get());
    world.destroy(refB.get());
    world.step(0.0f);
  }
}

TEST_F(PhysicsTest, ColliderSwitchedOffAndOnWhileTouchingReportsAgain) {
  struct Case {
    const char* label;
    void (*setOn)(SceneObject&, bool);
  };
  const Case cases[] = {
      {"component", [](SceneObject& o, bool on) { o.getComponent<Collider>()->setEnabled(on); }},
      {"object", [](SceneObject& o, bool on) { o.setActive(on); }},
  };
  box("Wall", Vec3(0.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject* mover = box("Mover", {-3, 0, 0});
    auto* log = mover->addComponent<PhysicsContactLog>();
    world.step(kDt);
    mover->setPosition({-0.9f, 0, 0});
    steps(2);
    ASSERT_EQ(log->contacts.size(), 1u);
    c.setOn(*mover, false);
    // A step with the collider off lets the touching end. Only then does switching it on count as
    // a new start.
    world.step(kDt);
    c.setOn(*mover, true);
    steps(2);
    EXPECT_EQ(log->contacts.size(), 2u);
    world.destroy(mover);
    world.step(0.0f);
  }
}

TEST_F(PhysicsTest, ChildColliderContactReachesItsObjectAndItsBody) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* body = object("Body", {0, 2, 0});
  body->addComponent<Rigidbody>();
  SceneObject* foot = object("Foot", {0, 1, 0}, body);
  // The 0.2 m thick foot is the body's sole collider, so the body comes to rest with the foot's
  // centre 0.1 m above the ground.
  foot->addComponent<BoxCollider>()->size = {1, 0.2f, 1};
  auto* bodyLog = body->addComponent<PhysicsContactLog>();
  auto* footLog = foot->addComponent<PhysicsContactLog>();
  steps(100);
  ASSERT_EQ(bodyLog->contacts.size(), 1u);
  ASSERT_EQ(footLog->contacts.size(), 1u);
  // The body hears the contact as well, but the collider named as its own is the child's, the one
  // that really touched.
  EXPECT_EQ(bodyLog->contacts[0].mine, foot->getComponent<Collider>());
  EXPECT_EQ(bodyLog->contacts[0].other->name(), "Ground");
  EXPECT_NEAR(foot->position().y, 0.1f, 0.03f);
}

// --- bodies ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, ColliderMovesWithABodyWhileTheBodyIsOn) {
  SceneObject* o = box("Crate", {0, 3, 5});
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0, 3, 0}, kForward, 10.0f, kAllLayers, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The crate is already in Bullet as scenery, found by the ray above, and has to change over to a
  // moving body.
  auto* body = o->addComponent<Rigidbody>();
  steps(10);
  // Ten steps are 0.2 s, a fall of about 0.2 m from y = 3.
  EXPECT_LT(o->position().y, 2.9f) << "falls once the body is added";
  ASSERT_TRUE(physics.raycast(o->position() - Vec3(0, 0, 5), kForward, 10.0f, kAllLayers, hit));
  EXPECT_EQ(hit.rigidbody, body);
  body->setEnabled(false);
  const Vec3 stopped = o->position();
  // With its body switched off the collider must hold still, and rays must stop naming a body.
  steps(10);
  EXPECT_TRUE(vecNear(o->position(), stopped, 1e-6f)) << "scenery again";
  ASSERT_TRUE(physics.raycast(stopped - Vec3(0, 0, 5), kForward, 10.0f, kAllLayers, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  body->setEnabled(true);
  steps(10);
  EXPECT_LT(o->position().y, stopped.y - 0.1f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsCodeAndIgnoresForces) {
  SceneObject* o = box("Platform", {0, 5, 0});
  auto* body = o->addComponent<Rigidbody>();
  steps(5);
  ASSERT_LT(o->position().y, 5.0f);
  body->isKinematic = true;
  const Vec3 held = o->position();
  // Must be discarded, not saved up: once the body is dynamic again, a kept upward impulse would
  // send it above y = 5 and fail the last check.
  body->addForce({0, 1000, 0}, ForceMode::Impulse);
  steps(5);
  EXPECT_TRUE(vecNear(o->position(), held, 1e-6f));
  o->setPosition({3, 5, 0});
  steps(1);
  EXPECT_TRUE(vecNear(o->position(), {3, 5, 0}, 1e-6f));
  // Checks that Bullet's copy followed the object, not just the object's own position.
  EXPECT_EQ(firstAlongZ({3, 5, -5}), "Platform");
  body->isKinematic = false;
  steps(5);
  EXPECT_LT(o->position().y, 5.0f) << "falls again once dynamic";
}

TEST_F(PhysicsTest, ForcesChangeVelocityAsTheirModeSays) {
  struct Case {
    const char* label;
    const char* fields;
    bool push;
    ForceMode mode;
    float amount;  // along +Y
    float atOnce, afterStep, afterNextStep;  // vertical velocity, m/s
  };
  // 2 kg body; one 0.02 s step.
  const Case cases[] = {
      {"force acts over the next step only", R"({"mass": 2, "useGravity": false})", true, ForceMode::Force, 10, 0,
       0.1f, 0.1f},
      {"acceleration ignores the mass", R"({"mass": 2, "useGravity": false})", true, ForceMode::Acceleration, 10, 0,
       0.2f, 0.2f},
      {"impulse acts at once", R"({"mass": 2, "useGravity": false})", true, ForceMode::Impulse, 10, 5, 5, 5},
      {"velocity change acts at once", R"({"mass": 2, "useGravity": false})", true, ForceMode::VelocityChange, 10,
       10, 10, 10},
      {"gravity", R"({"mass": 2})", false, ForceMode::Force, 0, 0, -0.1962f, -0.3924f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject* o = box("Body", {0, 10, 0});
    auto* body = static_cast<Rigidbody*>(addFromContent(o, "Rigidbody", c.fields));
    if (c.push) body->addForce({0, c.amount, 0}, c.mode);
    // Read before any step: impulses and velocity changes show at once, 10 / 2 = 5 and 10 m/s,
    // while a force or acceleration still reads zero.
    EXPECT_NEAR(body->velocity().y, c.atOnce, 1e-4f);
    world.step(kDt);
    // A 10 N force on 2 kg adds 10 / 2 * 0.02 = 0.1 m/s, and gravity takes 9.81 * 0.02 = 0.1962.
    EXPECT_NEAR(body->velocity().y, c.afterStep, 1e-4f);
    world.step(kDt);
    // A push is used up by one step, so its speed stays as it was, whereas gravity acts again and
    // doubles its share.
    EXPECT_NEAR(body->velocity().y, c.afterNextStep, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-6f);
    world.destroy(o);
    world.step(0.0f);
  }
}

TEST_F(PhysicsTest, SpinStaysWithinLimits) {
  struct Case {
    const char* label;
    const char* fields;
    std::function<void(Rigidbody&)> spin;
    Vec3 expected;  // angular velocity after the steps; a length when `onlyLength`
    bool onlyLength;
  };
  const Case cases[] = {
      {"set far above the limit", R"({"maxAngularVelocity": 5})",
       [](Rigidbody& b) { b.setAngularVelocity({100, 0, 0}); }, {5, 0, 0}, false},
      {"torque impulse far above the limit", R"({"maxAngularVelocity": 5})",
       [](Rigidbody& b) { b.addTorque({0, 1000, 0}, ForceMode::Impulse); }, {0, 5, 0}, false},
      {"continuous torque", R"({"maxAngularVelocity": 2})",
       [](Rigidbody& b) { b.addTorque({1000, 1000, 0}); }, {2, 0, 0}, true},
      {"all rotation frozen", R"({"freezeRotation": true})",
       [](Rigidbody& b) {
         b.setAngularVelocity({3, 3, 3});
         // Neither a speed set directly nor an impulse may get past the freeze.
         b.addTorque({100, 100, 100}, ForceMode::Impulse);
       },
       {0, 0, 0}, false},
      {"one axis frozen", R"({"freezeRotationY": true, "angularDrag": 0})",
       [](Rigidbody& b) { b.setAngularVelocity({1, 1, 1}); }, {1, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject* o = box("Body", {0, 10, 0});
    auto* body = static_cast<Rigidbody*>(addFromContent(o, "Rigidbody", c.fields));
    body->useGravity = false;
    // The third round adds no spin, so the limit or freeze must also hold in a step with no new
    // push.
    for (int i = 0; i < 3; ++i) {
      if (i < 2) c.spin(*body);  // before it joins Bullet, then once it is simulated
      world.step(kDt);
      const Vec3 w = body->angularVelocity();
      if (c.onlyLength) {
        // This torque is diagonal, so the limit applies to the length of the spin: at a limit of
        // 2, each axis gets about 1.41. The expected length is kept in x.
        EXPECT_NEAR(glm::length(w), c.expected.x, 1e-2f);
      } else {
        EXPECT_TRUE(vecNear(w, c.expected, 2e-2f));
      }
    }
    if (c.expected == Vec3(0.0f)) {
      // Zero spin alone could hide a turn made during a step, so the fully frozen body must also
      // still have its first orientation.
      EXPECT_LT(angleBetween(o->rotation(), identityQuat()), 1e-3f);
    }
    world.destroy(o);
    world.step(0.0f);
  }
}

// --- steady state ----------------------------------------------------------------------------

int gBulletAllocations = 0;
// Bullet takes plain function pointers, which can't carry state, so the count is a global.
void* countingAlloc(size_t size) {
  ++gBulletAllocations;
  return std::malloc(size);
}
// While the swap is on, Bullet may free blocks it took earlier with its default malloc, and later
// it frees blocks counted here with its own free. Both pairs must therefore use malloc and free.
void countingFree(void* p) { std::free(p); }

TEST_F(PhysicsTest, SteadyStepsAndQueriesAllocateNothingInBullet) {
  box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  for (int i = 0; i < 10; ++i) box("Wall", {-10.0f + 2.0f * i, 1, 5}, {1, 2, 1});
  std::vector<SceneObject*> movers;
  for (int i = 0; i < 10; ++i) {
    SceneObject* m = object("Mover", {-10.0f + 2.0f * i, 1, 2});
    m->addComponent<SphereCollider>()->radius = 0.3f;
    movers.push_back(m);
  }
  for (int i = 0; i < 5; ++i) {
    SceneObject* b = box("Crate", {-4.0f + 2.0f * i, 3, -3});
    b->addComponent<Rigidbody>();
  }
  // Movers sweep back and forth through the walls: pairs come and go every few frames.
  int frame = 0;
  // The frame number is captured by reference and carries on between calls, so the counted run
  // continues the same motion without a jump.
  auto run = [&](int frames) {
    for (int f = 0; f < frames; ++f, ++frame) {
      // Swings between z = -1 and z = 5 about every 31 frames, into the walls at z = 5 and out
      // again.
      const float z = 2.0f + 3.0f * std::sin(frame * 0.2f);
      for (SceneObject* m : movers) m->setPosition({m->position().x, 1, z});
      world.step(kDt);
      RaycastHit hit;
      for (int r = 0; r < 10; ++r) physics.raycast({-10.0f + 2.0f * r, 1, -10}, kForward, 30.0f, kAllLayers, hit);
      physics.linecast({-10, 0.5f, 0}, {10, 0.5f, 0});
    }
  };
  // The warm-up makes about six full swings and gives the crates time to land, so Bullet's pools
  // and arrays reach their largest size before counting starts.
  run(200);
  gBulletAllocations = 0;
  btAlignedAllocSetCustom(countingAlloc, countingFree);
  run(100);
  // Null puts Bullet's default allocator back before the check and the fixture's teardown, so
  // neither runs on the counting one.
  btAlignedAllocSetCustom(nullptr, nullptr);
  EXPECT_EQ(gBulletAllocations, 0);
}

}  // namespace
}  // namespace engine
