#pragma once
// The support-strike buttons of the battle HUD reach the menu controller through this relay: the
// HUD is a template of its own and names nothing outside it.
#include "engine/core/component.h"

class StrikeControls : public engine::Component {
 public:
  void btnJetAttack();
  void btnRocketAttack();
  void btnHealthKit();
  // The video offers for more of each, after the click sound.
  void OnbtnVidAA();
  void OnbtnVidR();
  void OnbtnVidHK();
};
