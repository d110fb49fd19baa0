// Clips move a model's parts by their keys; the animation plays clips by name and the animator
// picks them from parameters and triggers.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Moves the child called "Model" evenly from z 0 to z -1 over the clip's length, so the part's z
// tells how much of the clip has played.
AnimationClip recoil(const std::string& name, float length, bool loop = false) {
  AnimationClip c;
  c.name = name;
  c.length = length;
  c.loop = loop;
  c.tracks.push_back(AnimTrack{"Model", AnimProperty::Position, {{0.0f, Vec3(0)}, {length, Vec3(0, 0, -1)}}});
  return c;
}

TEST(Animation, PlaysByNameTellsLengthsAndHoldsTheLastPose) {
  World world;
  SceneObject* gun = world.createObject("gun");
  SceneObject* model = world.createObject("Model", gun);
  auto* anim = world.addComponent<Animation>(*gun);
  anim->clips = {recoil("Fire", 0.2f), recoil("Reload", 1.0f)};
  EXPECT_FLOAT_EQ(anim->clipLength("Reload"), 1.0f);
  // A negative length marks an unknown clip, which keeps it apart from a real clip of length 0.
  EXPECT_LT(anim->clipLength("Hide"), 0.0f);
  EXPECT_FALSE(anim->play("Hide"));
  ASSERT_TRUE(anim->play("Fire"));
  world.step(0.1f);  // start, then half the clip
  world.step(0.05f);
  // 0.1 + 0.05 s of a 0.2 s clip is three quarters, hence z -0.75.
  EXPECT_NEAR(model->localPosition().z, -0.75f, 1e-4f);
  EXPECT_TRUE(anim->isPlaying("Fire"));
  // Brings the total to 0.25 s, past the end: the clip stops but the part keeps its last key.
  world.step(0.1f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(model->localPosition().z, -1.0f, 1e-4f);
}

TEST(Animator, StateClipFollowsTheParameterAndATriggerPlaysOnce) {
  World world;
  SceneObject* soldier = world.createObject("soldier");
  world.createObject("Model", soldier);
  auto* a = world.addComponent<Animator>(*soldier);
  a->parameters = {"AnimState"};
  a->states = {{"AnimState", 0, "idle"}, {"AnimState", 1, "walk"}};
  a->triggers = {{"Attack", "shoot"}};
  a->clips = {recoil("idle", 1.0f, true), recoil("walk", 1.0f, true), recoil("shoot", 0.1f)};
  world.step(0.02f);
  EXPECT_EQ(a->currentClip(), "idle");
  a->SetInteger("AnimState", 1);
  // An undeclared parameter must leave the chosen state alone.
  a->SetInteger("Unknown", 5);
  world.step(0.02f);
  EXPECT_EQ(a->currentClip(), "walk");
  EXPECT_EQ(a->GetInteger("AnimState"), 1);
  a->SetTrigger("Attack");
  world.step(0.02f);
  EXPECT_EQ(a->currentClip(), "shoot");
  // Six steps add 0.12 s, more than the 0.1 s of "shoot"; AnimState is still 1, so the animator
  // returns to "walk" and not to "idle".
  for (int i = 0; i < 6; ++i) world.step(0.02f);
  EXPECT_EQ(a->currentClip(), "walk");
}

}  // namespace
