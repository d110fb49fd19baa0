// The gun's state machine driven by the trigger, reload and switch buttons, frame by frame.
#include <string>
#include <vector>

#include "tests/game/weapon_fixture.h"

namespace {

using S = Weapon::EnumWeaponStates;

// Frames is the only step that runs frames in the test's loop. The others act between frames, on
// the manager's handlers or straight on fields of the gun or menu, so an Expect right after a
// button sees what the handler alone did. Press, Expect(S::Fire, 0), Frames(1), Expect(S::Fire, 1)
// thus pins that the press changes the state and the next frame fires the bullet.
enum class Op { Frames, Press, Release, ReloadBtn, SwitchBtn, Select, SetFired, SetMagazine, Menu, Expect };

struct Step {
  Op op;
  // Its meaning follows the op: frames to run, bullets already fired, magazine size or menu value.
  // All but the magazine size are cast back to int; that one keeps its fraction, which the 30.5
  // case depends on. The button steps, Select and Expect ignore it.
  float arg = 0.0f;
  // For Expect: the state, and where given the previous state and the bullets fired.
  S state = S::None;
  // Held as an int rather than S so that -1 can mean "not checked".
  int prev = -1;
  // -1 leaves the count unchecked, while 0 is a real expectation, as in Expect(S::Reload, 0).
  int fired = -1;
};

Step Frames(int n) { return {Op::Frames, static_cast<float>(n)}; }
Step Do(Op op, float arg = 0.0f) { return {op, arg}; }
// The parameters run fired then prev, the reverse of the fields in Step. Both are ints, so a
// swapped pair would compile and check the wrong values.
Step Expect(S s, int fired = -1, int prev = -1) { return {Op::Expect, 0.0f, s, prev, fired}; }
// A scoped enum does not convert to int by itself, and the prev argument of Expect is an int.
int P(S s) { return static_cast<int>(s); }

// The name becomes part of the test's name, so it must stay unique once its spaces and punctuation
// have turned into underscores.
struct Case {
  const char* name;
  std::vector<Step> steps;
};

// Frame 1 raises the gun; "Ready" (16 frames) ends in frame 17, the first whose timer exceeds it.
// Shots need more than 4 frames since the last one: a held trigger fires every 5th frame.
const Case kCases[] = {
    {"ready ends strictly after its clip",
     {Frames(16), Expect(S::Ready), Frames(1), Expect(S::None, 0, P(S::Ready))}},
    {"a held trigger fires at the fire rate; quick taps beat it",
     {Frames(17), Do(Op::Press), Expect(S::Fire, 0), Frames(1), Expect(S::Fire, 1), Frames(4), Expect(S::Fire, 1),
      Frames(1), Expect(S::Fire, 2),
      // Release and press again at once: the release sets the counter to the fire rate.
      Do(Op::Release), Expect(S::None), Do(Op::Press), Frames(1), Expect(S::Fire, 3), Do(Op::Release),
      Do(Op::Press), Frames(1), Expect(S::Fire, 4)}},
    {"a magazine of 30.5 allows a 31st shot, not a 32nd",
     {Do(Op::SetMagazine, 30.5f), Frames(17), Do(Op::Press), Frames(1 + 5 * 30), Expect(S::Fire, 31), Frames(5),
      Expect(S::Fire, 31), Frames(4), Expect(S::Reload, 0)}},
    {"held through the last shot: reloads after its Fire clip, then fires again",
     {Frames(17), Do(Op::Press), Frames(1 + 5 * 29), Expect(S::Fire, 30), Frames(8), Expect(S::Fire, 30),
      Frames(1), Expect(S::Reload, 0, P(S::Fire)), Frames(32), Expect(S::Reload), Frames(1),
      Expect(S::Fire, 0, P(S::Reload)), Frames(1), Expect(S::Fire, 1)}},
    {"released after the last shot: reloads once its Fire clip has run, back to None",
     {Frames(17), Do(Op::Press), Frames(1 + 5 * 29), Expect(S::Fire, 30), Frames(4), Do(Op::Release),
      Expect(S::None, 30, P(S::Fire)), Frames(4), Expect(S::None, 30), Frames(1), Expect(S::Reload, 0, P(S::None)),
      Frames(33), Expect(S::None, 0, P(S::Reload)), Frames(40), Expect(S::None, 0)}},
    {"pressed and held during Ready: fires when it ends",
     {Frames(5), Do(Op::Press), Expect(S::Ready, 0, P(S::Fire)), Frames(12), Expect(S::Fire, 0), Frames(1),
      Expect(S::Fire, 1)}},
    {"pressed and released during Ready: None when it ends",
     {Frames(5), Do(Op::Press), Do(Op::Release), Expect(S::Ready, 0, P(S::None)), Frames(12), Expect(S::None, 0),
      Frames(10), Expect(S::None, 0)}},
    {"released during a reload: None at its end; pressed during it: fires at its end",
     {Frames(17), Do(Op::Press), Frames(1), Do(Op::Release), Do(Op::ReloadBtn), Expect(S::Reload, 1, P(S::None)),
      Do(Op::Press), Expect(S::Reload, 1, P(S::Fire)), Do(Op::Release), Frames(33), Expect(S::None, 0),
      Do(Op::Press), Frames(1), Do(Op::ReloadBtn), Do(Op::Press), Frames(33), Expect(S::Fire, 0), Frames(1),
      Expect(S::Fire, 1)}},
    {"a press with an empty magazine is ignored entirely",
     {Frames(17), Do(Op::SetFired, 30), Do(Op::Press), Expect(S::None, 30, P(S::Ready)), Frames(20),
      Expect(S::None, 30),
      // Nor does it mark the gun to fire after a manual reload.
      Do(Op::ReloadBtn), Do(Op::Press), Expect(S::Reload, 30, P(S::None)), Frames(33), Expect(S::None, 0)}},
    {"the reload button with nothing fired, or during a reload, does nothing",
     {Frames(17), Do(Op::ReloadBtn), Expect(S::None, 0, P(S::Ready)), Do(Op::SetFired, 3), Do(Op::ReloadBtn),
      Frames(16), Do(Op::ReloadBtn), Frames(16), Expect(S::Reload, 3), Frames(1), Expect(S::None, 0)}},
    {"a reload started during Ready returns to Ready, then None",
     {Do(Op::SetFired, 3), Frames(5), Do(Op::ReloadBtn), Expect(S::Reload, 3, P(S::Ready)), Frames(33),
      Expect(S::Ready, 0, P(S::Reload)), Frames(16), Expect(S::Ready), Frames(1), Expect(S::None)}},
    {"the switch button works only in None, and Hide stays",
     {Frames(1), Do(Op::SwitchBtn), Expect(S::Ready), Frames(16), Do(Op::Press), Frames(1), Do(Op::SwitchBtn),
      Expect(S::Fire, 1), Do(Op::ReloadBtn), Do(Op::SwitchBtn), Expect(S::Reload), Frames(33), Expect(S::Fire),
      Do(Op::Release), Do(Op::SwitchBtn), Expect(S::Hide, -1, P(S::None)), Frames(100), Expect(S::Hide),
      Do(Op::Press), Frames(5), Expect(S::Hide), Do(Op::Select), Expect(S::Ready, -1, P(S::Hide))}},
    {"another panel stops the gun's timers",
     {Frames(10), Do(Op::Menu, static_cast<float>(EnumMenus::Pause)), Frames(50), Expect(S::Ready),
      Do(Op::Menu, static_cast<float>(EnumMenus::GamePlay)), Frames(6), Expect(S::Ready), Frames(1),
      Expect(S::None)}},
};

class WeaponStateTest : public WeaponFixture, public ::testing::WithParamInterface<Case> {};

// Runs one case on a newly built rig. Checks are EXPECTs, so the steps go on after a mismatch and
// later failures may only follow from the first one reported.
TEST_P(WeaponStateTest, FollowsTheSteps) {
  BuildRig();
  Activate();
  const Case& c = GetParam();
  // Counts the frames run by the case's own steps, so a failure can be matched to the sums in the
  // table.
  int frameNo = 0;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    Weapon& w = Gun();
    switch (s.op) {
      case Op::Frames:
        // Frames(1 + 5 * 29) with the trigger held runs 146 frames: one shot in the first and 29
        // more at five-frame intervals, 30 in all.
        frames(static_cast<int>(s.arg));
        frameNo += static_cast<int>(s.arg);
        break;
      case Op::Press: manager->OnFireBtnDown(); break;
      case Op::Release: manager->OnFireBtnUp(); break;
      case Op::ReloadBtn: manager->OnReloadBtnDown(); break;
      case Op::SwitchBtn: manager->OnBtnSwitchWeapon(); break;
      case Op::Select: manager->SelectWeapon(0); break;
      // Sets the count without firing or touching the state, so a case can start from an empty
      // magazine (30) without shooting it off.
      case Op::SetFired: w.m_BulletsFired = static_cast<int>(s.arg); break;
      case Op::SetMagazine: w.Magzine.u_Current = s.arg; break;
      case Op::Menu: menu->m_SelectedMenu = static_cast<EnumMenus>(static_cast<int>(s.arg)); break;
      case Op::Expect: {
        std::string where = "step " + std::to_string(i) + ", after frame " + std::to_string(frameNo);
        // Making one side a std::string compares the text, not pointers, and a failure prints
        // state names instead of numbers.
        EXPECT_EQ(Weapon::StateName(w.m_State), std::string(Weapon::StateName(s.state))) << where;
        if (s.prev >= 0) {
          EXPECT_EQ(Weapon::StateName(w.m_PrevState), std::string(Weapon::StateName(static_cast<S>(s.prev))))
              << where << " (previous state)";
        }
        if (s.fired >= 0) {
          EXPECT_EQ(w.m_BulletsFired, s.fired) << where << " (bullets fired)";
        }
        break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Gun, WeaponStateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "30.5 allows" becomes "30_5_allows".
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return n;
                         });

class WeaponRackTest : public WeaponFixture {};

// The shop changes the selected gun without selecting it: the active gun reads the stats of the
// gun the selection names at each use, and its own once the manager that handed them is gone.
TEST_F(WeaponRackTest, TheActiveGunReadsTheSelectedGunAndSpreadsTheManagersCrosshair) {
  // Three guns make index 2 the last valid selection, and 7 below one that names no gun.
  BuildRig(3);
  Activate();
  frame();
  Weapon& active = Gun(0);
  EXPECT_EQ(&active.SelectedGun(), &Gun(0));
  // Written straight to the global, without SelectWeapon, so gun 0 stays the active one while the
  // selection names another.
  ScriptGlobal::g_SelectedGun = 2;
  EXPECT_EQ(&active.SelectedGun(), &Gun(2));
  // With no gun at that index, the active gun falls back to itself.
  ScriptGlobal::g_SelectedGun = 7;
  EXPECT_EQ(&active.SelectedGun(), &active);

  // Back to the active gun, so the shot below runs on its own stats.
  ScriptGlobal::g_SelectedGun = 0;
  frames(17);  // past the Ready clip
  manager->OnFireBtnDown();
  frame();
  EXPECT_EQ(active.m_BulletsFired, 1);
  // The shot's own frame must leave the scale at exactly its maximum.
  EXPECT_FLOAT_EQ(manager->m_CrossHairScale, manager->m_CrossHairScaleMax);

  // A valid index other than the active gun's is needed here: with 0 the last check would hold
  // even if the manager were still consulted.
  ScriptGlobal::g_SelectedGun = 2;
  world.destroy(manager);
  frame();
  EXPECT_EQ(&active.SelectedGun(), &active);
  // The trigger was never released, and at a shot every fifth frame the next one falls within
  // these eight. Nothing is asserted afterwards; the point is that firing without a manager runs
  // through.
  frames(8);  // the gun fires on, with no crosshair to spread
}

}  // namespace
