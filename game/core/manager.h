#pragma once
// The marker of the persistent root: keeps it unique. A second root's Manager removes its whole
// object, and the home button removes Manager.instance's object to rebuild the menus.
#include "engine/core/component.h"

class Manager : public engine::Component {
 public:
  static engine::Ref<Manager> instance;
  void onCreate() override;
};
