// Lifecycle order, removal, templates and lookups of the world, recorded by stepping by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/rotation.h"

using namespace engine;

namespace {

// Drives a World by hand, one 1/60 s frame at a time, and checks what its components were told and
// in what order. Recorder appends each callback to this shared list, which SetUp empties before a
// test and which tests clear again after their own preparation. Adding, enabling and activating
// call back at once, while starts, updates, delayed calls and the callbacks of removal wait for a
// frame. The later tests apply the same rules to routines, template copies, live copies and copies
// reused from a pool.
std::vector<std::string> gEvents;

// Records every callback it receives as "name:callback".
class Recorder : public Component {
 public:
  // Create and enable run inside addComponent on an active object, before the caller can set a
  // label, so they are recorded under "r" there. Copies differ: they have their label by then.
  std::string label = "r";
  ObjectRef buddy;
  Ref<Recorder> peer;

  void onCreate() override { gEvents.push_back(label + ":create"); }
  void onEnable() override { gEvents.push_back(label + ":enable"); }
  void onDisable() override { gEvents.push_back(label + ":disable"); }
  void start() override { gEvents.push_back(label + ":start"); }
  void update() override { gEvents.push_back(label + ":update"); }
  void onRemove() override { gEvents.push_back(label + ":remove"); }
  void Ping() { gEvents.push_back(label + ":Ping"); }
  void Count(int n) { gEvents.push_back(label + ":Count" + std::to_string(n)); }
};

// Has no per-frame work: must not join the per-frame list.
class Quiet : public Component {};

// invoke finds a method by the name given here, so "Ping" and "Count" can be scheduled while
// "Pong" is refused.
REDOUBT_COMPONENT(Recorder) {
  t.field("label", &Recorder::label);
  t.field("buddy", &Recorder::buddy);
  t.field("peer", &Recorder::peer);
  t.method("Ping", &Recorder::Ping);
  t.method("Count", &Recorder::Count);
}
REDOUBT_COMPONENT(Quiet) {}

// Declares an early and a late update order; the late one may add an early component.
class Early : public Component {
 public:
  void update() override { gEvents.push_back("early:update"); }
};
class Late : public Component {
 public:
  bool spawn = false;
  void update() override {
    gEvents.push_back("late:update");
    // Early's order of -10 has already passed when Late runs at 10, so the new component first
    // updates in the next frame. Resetting the flag afterwards keeps it to one extra component.
    if (spawn) world().addComponent<Early>(object());
    spawn = false;
  }
};
// Lower numbers run first. Recorder declares no order and runs between these two.
REDOUBT_COMPONENT(Early) { t.updateOrder(-10); }
REDOUBT_COMPONENT(Late) { t.updateOrder(10); }

// Has no REDOUBT_COMPONENT entry; the conflict test adds it to a local registry under a name that
// is already taken.
class Twin : public Component {};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
  // The fixed step turns times into frame counts: 0.1 s is 6 frames and 0.5 s is 30.
  void frame() { world.step(1.0f / 60.0f); }
  World world;
};

TEST_F(WorldTest, CreationAndEnableRunAtOnceStartOnTheNextFrameThenUpdate) {
  SceneObject* o = world.createObject("a");
  world.addComponent<Recorder>(*o);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r:create", "r:enable"}));
  frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r:create", "r:enable", "r:start", "r:update"}));
  frame();
  EXPECT_EQ(gEvents.back(), "r:update");
  // Create, enable, start and two updates make 5, so start did not run a second time.
  EXPECT_EQ(gEvents.size(), 5u);
}

TEST_F(WorldTest, DisabledComponentAndInactiveObjectGetNoUpdate) {
  SceneObject* o = world.createObject("a");
  auto* r = world.addComponent<Recorder>(*o);
  frame();
  gEvents.clear();
  r->setEnabled(false);
  frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r:disable"}));
  r->setEnabled(true);
  o->setActive(false);  // enable then disable through the object
  frame();
  // Both changes fall between two frames, so they leave an enable and a disable but no update.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r:disable", "r:enable", "r:disable"}));
  EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(WorldTest, ObjectCreatedInactiveIsCreatedWhenFirstActivated) {
  SceneObject* parent = world.createObject("p");
  parent->setActive(false);
  SceneObject* child = world.createObject("c", parent);
  world.addComponent<Recorder>(*child);
  // The child is active itself, but its parent is not, so even the create callback waits until the
  // whole chain is active.
  EXPECT_TRUE(gEvents.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->setActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r:create", "r:enable"}));
}

TEST_F(WorldTest, OnlyTypesWithPerFrameWorkCostPerFrame) {
  EXPECT_TRUE(TypeRegistry::typeOf<Recorder>()->hasUpdate);
  EXPECT_FALSE(TypeRegistry::typeOf<Quiet>()->hasUpdate);
  EXPECT_FALSE(TypeRegistry::typeOf<Quiet>()->hasFixedUpdate);
}

TEST_F(WorldTest, UpdatesRunByDeclaredOrderThenCreationOrder) {
  SceneObject* o = world.createObject("a");
  auto* late = world.addComponent<Late>(*o);
  world.addComponent<Recorder>(*o)->label = "r1";
  world.addComponent<Early>(*o);
  world.addComponent<Recorder>(*o)->label = "r2";
  gEvents.clear();
  frame();
  // All starts run before the first update. Late was added first yet updates last, and Early was
  // added third yet updates first; r1 and r2 share an order and keep the order of their creation.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r1:start", "r2:start", "early:update", "r1:update", "r2:update",
                                               "late:update"}));
  late->spawn = true;  // a component added during the pass joins next frame, in its place
  // This frame adds the second Early; its events are cleared so that the next frame shows the
  // settled order.
  frame();
  gEvents.clear();
  frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"early:update", "early:update", "r1:update", "r2:update",
                                               "late:update"}));
}

TEST_F(WorldTest, ASecondTypeUnderATakenNameIsAConflictAndTheFirstKeepsTheName) {
  TypeRegistry registry;
  registry.add<Recorder>("Recorder", nullptr, "recorder.cpp");
  registry.add<Twin>("Recorder", nullptr, "twin.cpp");
  ASSERT_EQ(registry.conflicts().size(), 1u);
  EXPECT_NE(registry.conflicts()[0].find("\"Recorder\""), std::string::npos);
  EXPECT_NE(registry.conflicts()[0].find("recorder.cpp and by twin.cpp"), std::string::npos) << registry.conflicts()[0];
  // create() returns a raw pointer that the caller owns, so the unique_ptr frees it.
  std::unique_ptr<Component> made(registry.find("Recorder")->create());
  EXPECT_NE(dynamic_cast<Recorder*>(made.get()), nullptr) << "the name still makes the first type";
  // The local registry set these; the process-wide one owns them.
  TypeRegistry::typeOf<Recorder>() = TypeRegistry::instance().find("Recorder");
  // Twin has no process-wide entry to go back to. The type slots outlive this test while the local
  // registry does not, so the slot must not keep what that registry put there.
  TypeRegistry::typeOf<Twin>() = nullptr;
}

TEST_F(WorldTest, RemovalCountsAsGoneAtOnceAndHappensAtTheEndOfTheFrame) {
  SceneObject* o = world.createObject("a");
  SceneObject* child = world.createObject("b", o);
  auto* r = world.addComponent<Recorder>(*child);
  ObjectRef ref(o), childRef(child);
  Ref<Recorder> rr(r);
  frame();
  gEvents.clear();

  // Destroying the parent kills the references to the child and to the child's component as well.
  world.destroy(o);
  EXPECT_FALSE(ref.alive());
  EXPECT_FALSE(childRef.alive());
  EXPECT_FALSE(rr.alive());
  EXPECT_TRUE(gEvents.empty()) << "callbacks wait for the end of the frame";
  EXPECT_EQ(world.findObject("a"), nullptr);

  frame();  // the removed component no longer updates; its removal callbacks run at the end
  // There is no "r:update" although a whole frame ran: a component marked for removal is passed
  // over before its callbacks run.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r:disable", "r:remove"}));
  EXPECT_TRUE(world.roots().empty());
}

TEST_F(WorldTest, TimedRemovalWaitsForGameTime) {
  SceneObject* o = world.createObject("a");
  ObjectRef ref(o);
  // 0.5 s is 30 frames. The checks after 20 and 32 frames stay clear of the exact boundary, where
  // float rounding could decide.
  world.destroy(o, 0.5f);
  for (int i = 0; i < 20; ++i) frame();  // 0.33 s
  EXPECT_TRUE(ref.alive());
  for (int i = 0; i < 12; ++i) frame();  // 0.53 s
  EXPECT_FALSE(ref.alive());
}

TEST_F(WorldTest, ReferencesToAReusedSlotStayDead) {
  SceneObject* a = world.createObject("a");
  ObjectRef old(a);
  world.destroy(a);
  frame();
  SceneObject* b = world.createObject("b");  // may reuse the same memory and slot
  // The new object may sit at the old address, so a reference has to tell the two apart by more
  // than the pointer.
  EXPECT_FALSE(old.alive());
  EXPECT_TRUE(ObjectRef(b).alive());
}

TEST_F(WorldTest, ComponentRemovedAloneLeavesItsObject) {
  SceneObject* o = world.createObject("a");
  auto* r = world.addComponent<Recorder>(*o);
  world.destroy(r);
  EXPECT_EQ(o->getComponent<Recorder>(), nullptr) << "a removed component is not found";
  frame();
  EXPECT_TRUE(ObjectRef(o).alive());
  // The lookup above already skips the component before the frame; the list itself is checked
  // after it.
  EXPECT_TRUE(o->components().empty());
}

TEST_F(WorldTest, CallsByNameAreIndependentAndDroppedWithTheirComponent) {
  SceneObject* o = world.createObject("a");
  auto* r = world.addComponent<Recorder>(*o);
  r->invoke("Ping", 0.1f);
  r->invoke("Ping", 0.2f);
  // Three calls are now pending, since a second "Ping" does not replace the first. At 1/60 s a
  // frame they fall due on frames 6, 9 and 12.
  world.invoke(*r, "Count", 0.15f, 7);
  EXPECT_TRUE(r->isInvoking("Ping"));
  gEvents.clear();
  for (int i = 0; i < 9; ++i) frame();  // 0.15 s
  // Six updates come before the Ping and three more before Count7, so a call due in a frame runs
  // after that frame's updates.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r:start", "r:update", "r:update", "r:update", "r:update", "r:update",
                                               "r:update", "r:Ping", "r:update", "r:update", "r:update", "r:Count7"}));
  SceneObject* other = world.createObject("b");
  auto* doomed = world.addComponent<Recorder>(*other);
  doomed->label = "d";
  // With no delay this would fall due in the next frame, but its object is destroyed first, so the
  // call must vanish with it.
  doomed->invoke("Ping", 0.0f);
  world.destroy(other);
  gEvents.clear();
  for (int i = 0; i < 6; ++i) frame();
  int pings = 0;
  for (auto& e : gEvents) {
    if (e == "r:Ping") ++pings;
    EXPECT_NE(e, "d:Ping");
  }
  // The one Ping left is the 0.2 s one, due on frame 12, within frames 10 to 15 run here.
  EXPECT_EQ(pings, 1);
  EXPECT_FALSE(r->isInvoking("Ping"));
}

TEST_F(WorldTest, UnknownMethodNameSchedulesNothing) {
  SceneObject* o = world.createObject("a");
  auto* r = world.addComponent<Recorder>(*o);
  // A refused call returns false and leaves nothing pending, so a caller can detect a wrong name.
  EXPECT_FALSE(world.invoke(*r, "Pong", 0.0f));
  EXPECT_EQ(world.pendingCallCount(), 0u);
}

// Records the frame number three times, one frame apart, then -1 as it ends. The coroutine keeps a
// reference to the vector, not a copy, so the vector must outlive the routine.
Routine countFrames(std::vector<int>& seen) {
  for (int i = 0; i < 3; ++i) {
    seen.push_back(static_cast<int>(World::current()->time().frameCount));
    co_await nextFrame();
  }
  seen.push_back(-1);
}

Routine waitThenMark(std::vector<int>& seen) {
  co_await waitSeconds(0.1f);
  seen.push_back(static_cast<int>(World::current()->time().frameCount));
}

// Awaiting the inner routine holds this one back, so 100 can only follow the inner mark.
Routine outer(std::vector<int>& seen) {
  co_await waitThenMark(seen);
  seen.push_back(100);
}

TEST_F(WorldTest, RoutinesRunAtOnceThenResumeOnLaterFrames) {
  SceneObject* o = world.createObject("a");
  auto* q = world.addComponent<Quiet>(*o);
  std::vector<int> seen;
  q->startRoutine(countFrames(seen));
  // startRoutine runs the body up to its first wait, so frame 0 is recorded before any step.
  EXPECT_EQ(seen, (std::vector<int>{0}));
  frame();
  frame();
  frame();
  // The third step resumes the loop for the last time, adds -1 and ends the routine, which the
  // world then no longer counts.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(WorldTest, RoutineWaitsSecondsAndAwaitsSubRoutines) {
  SceneObject* o = world.createObject("a");
  auto* q = world.addComponent<Quiet>(*o);
  std::vector<int> seen;
  q->startRoutine(outer(seen));
  for (int i = 0; i < 5; ++i) frame();  // 0.083 s
  EXPECT_TRUE(seen.empty());
  for (int i = 0; i < 2; ++i) frame();  // 0.117 s
  // 0.1 s has passed on frame 6, hence the 6.
  EXPECT_EQ(seen, (std::vector<int>{6, 100}));
}

TEST_F(WorldTest, RoutinesStopWithTheirObject) {
  SceneObject* o = world.createObject("a");
  auto* q = world.addComponent<Quiet>(*o);
  std::vector<int> seen;
  q->startRoutine(countFrames(seen));
  o->setActive(false);
  frame();
  // Activating the object again does not revive the routine: deactivation ended it, and the list
  // stays at the single 0.
  o->setActive(true);
  frame();
  EXPECT_EQ(seen, (std::vector<int>{0}));
  q->startRoutine(countFrames(seen));
  world.destroy(o);
  frame();
  // The second routine starts after two frames and records 2 at once; destroying the object ends
  // it before it can resume.
  EXPECT_EQ(seen, (std::vector<int>{0, 2}));
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(WorldTest, TemplateCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  SceneObject* outside = world.createObject("outside");
  SceneObject* root = world.createTemplateObject("soldier");
  SceneObject* muzzle = world.createTemplateObject("muzzle", root);
  auto* brain = static_cast<Recorder*>(world.addTemplateComponent(*root, *TypeRegistry::typeOf<Recorder>()));
  auto* gun = static_cast<Recorder*>(world.addTemplateComponent(*muzzle, *TypeRegistry::typeOf<Recorder>()));
  brain->label = "brain";
  // Points inside the template, so a copy must point to its own muzzle. The gun's buddy below lies
  // outside it and must stay the same object in the copy.
  brain->buddy = muzzle;
  brain->peer = gun;
  gun->label = "gun";
  gun->buddy = outside;
  // Sealing comes after the objects, components and references are in place and before the first
  // copy is made.
  world.sealTemplate({root});
  EXPECT_TRUE(gEvents.empty()) << "templates receive no callbacks";

  SceneObject* copy = world.instantiate(TemplateRef{root}, Vec3(1, 2, 3), quatFromEuler(Vec3(0, 90, 0)));
  // The labels are already "brain" and "gun" at create, so fields are filled in before callbacks
  // run. The root's component gets both its callbacks before the child's gets any.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"brain:create", "brain:enable", "gun:create", "gun:enable"}));
  auto* copiedBrain = copy->getComponent<Recorder>();
  SceneObject* copiedMuzzle = copy->child(0);
  ASSERT_NE(copiedBrain, nullptr);
  EXPECT_EQ(copiedBrain->label, "brain");
  EXPECT_EQ(copiedBrain->buddy.get(), copiedMuzzle);
  EXPECT_EQ(copiedBrain->peer.get(), copiedMuzzle->getComponent<Recorder>());
  EXPECT_EQ(copiedMuzzle->getComponent<Recorder>()->buddy.get(), outside);
  EXPECT_EQ(copy->position(), Vec3(1, 2, 3));
  // Making a copy does not wake the template itself.
  EXPECT_FALSE(root->activeInHierarchy());
}

TEST_F(WorldTest, LiveCopyRemapsInsideReferencesKeepsOutsideOnesAndIsIndependent) {
  SceneObject* panel = world.createObject("panel");
  SceneObject* outside = world.createObject("outside");
  SceneObject* bar = world.createObject("bar");
  SceneObject* fill = world.createObject("fill", bar);
  // Being inactive, the fill gets no create or enable, and its copy has to keep that state.
  fill->setActive(false);
  auto* brain = bar->addComponent<Recorder>();
  auto* gun = fill->addComponent<Recorder>();
  brain->label = "bar";
  brain->buddy = fill;
  brain->peer = gun;
  gun->label = "fill";
  gun->buddy = outside;
  bar->setLocalPosition(Vec3(5, 6, 0));
  gEvents.clear();

  SceneObject* copy = world.copyObject(bar, panel);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"bar:create", "bar:enable"})) << "the inactive child waits";
  EXPECT_EQ(copy->parent(), panel);
  // The local position is what carries over, now measured from the new parent.
  EXPECT_EQ(copy->localPosition(), Vec3(5, 6, 0));
  SceneObject* copiedFill = copy->child(0);
  auto* copiedBrain = copy->getComponent<Recorder>();
  ASSERT_NE(copiedFill, nullptr);
  EXPECT_FALSE(copiedFill->activeSelf());
  EXPECT_EQ(copiedBrain->buddy.get(), copiedFill);
  EXPECT_EQ(copiedBrain->peer.get(), copiedFill->getComponent<Recorder>());
  EXPECT_EQ(copiedFill->getComponent<Recorder>()->buddy.get(), outside);

  // The copy lives on its own: removing the source leaves it and its references whole.
  world.destroy(bar);
  frame();
  EXPECT_TRUE(copy->alive());
  // The copy's reference leads to its own fill, so it survives the removal of the source's fill.
  EXPECT_EQ(copiedBrain->buddy.get(), copiedFill);

  EXPECT_EQ(world.copyObject(copy, copiedFill), nullptr) << "not into its own subtree";
  EXPECT_EQ(world.copyObject(nullptr), nullptr);
  // With no parent given, the copy becomes a root, even though its source sits under the panel.
  SceneObject* rootCopy = world.copyObject(copy);
  ASSERT_NE(rootCopy, nullptr);
  EXPECT_EQ(rootCopy->parent(), nullptr);
}

TEST_F(WorldTest, LookupsInChildrenParentsByTagAndType) {
  SceneObject* a = world.createObject("a");
  SceneObject* b = world.createObject("b", a);
  SceneObject* c = world.createObject("c", b);
  SceneObject* d = world.createObject("d", a);
  auto* rc = world.addComponent<Recorder>(*c);
  auto* rd = world.addComponent<Recorder>(*d);
  // c lies deeper than d, but its branch under b comes first.
  EXPECT_EQ(a->getComponentInChildren<Recorder>(), rc) << "depth first, children in order";
  EXPECT_EQ(c->getComponentInParent<Recorder>(), rc) << "the object itself first";
  EXPECT_EQ(world.findObject("a/b/c"), c);
  // Turning b off also hides c below it, so the searches fall through to d; passing true to
  // findFirst includes inactive objects again.
  b->setActive(false);
  EXPECT_EQ(a->getComponentInChildren<Recorder>(), rd);
  EXPECT_EQ(world.findFirst<Recorder>(), rd);
  EXPECT_EQ(world.findFirst<Recorder>(true), rc);

  TagId flesh = tagId("Flesh");
  c->setTag(flesh);
  // Setting the tag by name gives the same tag as the id from tagId, so one search matches both
  // objects.
  d->setTag("Flesh");
  EXPECT_EQ(world.findWithTag(flesh), d) << "only active objects";
  b->setActive(true);
  std::vector<SceneObject*> all;
  world.findAllWithTag(flesh, all);
  EXPECT_EQ(all.size(), 2u);
  world.destroy(d);
  world.findAllWithTag(flesh, all);
  // The vector still held two objects from the call before, so the search replaces its contents
  // instead of adding to them. d is left out at once, without waiting for the end of the frame.
  EXPECT_EQ(all, std::vector<SceneObject*>{c});
}

TEST_F(WorldTest, ParentingKeepsOrMovesTheWorldPose) {
  SceneObject* p = world.createObject("p");
  p->setPosition(Vec3(10, 0, 0));
  p->setEulerAngles(Vec3(0, 90, 0));
  SceneObject* o = world.createObject("o");
  o->setPosition(Vec3(0, 0, 5));
  o->setParent(p, true);
  // Passing true keeps the world pose, so the local pose is recomputed under the turned parent.
  EXPECT_NEAR(glm::distance(o->position(), Vec3(0, 0, 5)), 0.0f, 1e-4f);
  o->setParent(nullptr, true);
  // Detaching with true has made the local position (0, 0, 5) again, and false keeps it. The
  // parent's 90 degree turn maps +Z to +X, so the world position is 10 + 5 = 15 along X.
  o->setParent(p, false);  // local (0,0,5) under a parent facing +X
  EXPECT_NEAR(glm::distance(o->position(), Vec3(15, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(p->transformDirection(kForward), kRight), 0.0f, 1e-5f);
  EXPECT_EQ(o->siblingIndex(), 0);
  EXPECT_EQ(p->child(0), o);
  EXPECT_EQ(p->child(1), nullptr);
}

}  // namespace

TEST_F(WorldTest, ARemovedTemplateCopyIsRebuiltAsAFreshCopyInItsOwnMemory) {
  SceneObject* root = world.createTemplateObject("shell");
  SceneObject* fuse = world.createTemplateObject("fuse", root);
  auto* brain = static_cast<Recorder*>(world.addTemplateComponent(*root, *TypeRegistry::typeOf<Recorder>()));
  brain->label = "shell";
  brain->buddy = fuse;
  world.sealTemplate({root});

  SceneObject* first = world.instantiate(TemplateRef{root}, Vec3(1, 2, 3), identityQuat());
  SceneObject* firstFuse = first->child(0);
  auto* firstBrain = first->getComponent<Recorder>();
  ObjectRef oldRef(first);
  frame();
  // Played with: moved, renamed, retagged, a child turned off, a field and the flag changed.
  first->setPosition(Vec3(9, 9, 9));
  first->setName("spent");
  first->setTag("Player");
  firstFuse->setActive(false);
  firstBrain->label = "changed";
  firstBrain->setEnabled(false);
  world.destroy(first);
  // Removal completes at the end of the frame, and only then can the copy's memory be used again.
  frame();
  EXPECT_FALSE(oldRef.alive());
  gEvents.clear();

  SceneObject* again = world.instantiate(TemplateRef{root}, Vec3(4, 5, 6), identityQuat());
  // The same address comes back, so each thing changed above must be put back to the template's
  // value; the checks below go through them one by one.
  EXPECT_EQ(again, first) << "the pooled shell is reused";
  EXPECT_EQ(again->child(0), firstFuse);
  EXPECT_FALSE(oldRef.alive()) << "references to the removed copy stay dead";
  auto* b = again->getComponent<Recorder>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->label, "shell");
  EXPECT_TRUE(b->enabled());
  EXPECT_EQ(b->buddy.get(), again->child(0));
  EXPECT_EQ(again->name(), "shell");
  EXPECT_EQ(again->tag(), kUntagged);
  EXPECT_EQ(again->position(), Vec3(4, 5, 6));
  EXPECT_TRUE(again->child(0)->activeInHierarchy());
  EXPECT_EQ(world.findWithTag(tagId("Player")), nullptr);
  frame();
  // A reused copy goes through the whole lifecycle again, start included, and carries the
  // template's label from create on.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"shell:create", "shell:enable", "shell:start", "shell:update"}));

  // A copy that gained a child no longer has the template's shape: it is not pooled, and the
  // next copy is new and has no stray child.
  world.createObject("stray", again);
  world.destroy(again);
  frame();
  SceneObject* fresh = world.instantiate(TemplateRef{root}, Vec3(0, 0, 0), identityQuat());
  // The one child is the template's fuse; a reused copy would have brought the stray along as a
  // second.
  EXPECT_EQ(fresh->childCount(), 1);
  EXPECT_EQ(fresh->child(0)->name(), "fuse");

  // Copies made ahead wait unseen and come out as fresh copies.
  const size_t live = world.objectCount();
  world.reserveCopies(TemplateRef{root}, 2);
  // Copies in reserve do not count as objects of the world until they are handed out.
  EXPECT_EQ(world.objectCount(), live);
  gEvents.clear();
  SceneObject* ahead = world.instantiate(TemplateRef{root}, Vec3(0, 0, 0), identityQuat());
  // The reference already leads to this copy's own fuse, not to the template's.
  EXPECT_EQ(ahead->getComponent<Recorder>()->buddy.get(), ahead->child(0));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"shell:create", "shell:enable"}));
}
