#pragma once
// The on-screen gun controls' end of the wiring: the HUD's fire and reload buttons name these
// handlers in their own file and are passed on to the weapon manager of the player rig, which
// lives in another file and so cannot be named there.
#include "engine/core/component.h"

class WeaponControls : public engine::Component {
 public:
  void OnFireBtnDown();
  void OnFireBtnUp();
  void OnReloadBtnDown();
  void OnBtnSwitchWeapon();
};
