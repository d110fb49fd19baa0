#pragma once
// Shows its first child (a label) while the save store cannot save: the player learns that
// progress made now will not be there at the next start.
#include "engine/core/component.h"

class SaveNotice : public engine::Component {
 public:
  void update() override;
};
