#pragma once
// A generic timed object: removes its object m_DestroyDelayTime seconds after it appears.
#include "engine/core/component.h"

class DestroyAfterTime : public engine::Component {
 public:
  float m_DestroyDelayTime = 1.0f;  // seconds

  void start() override;
};
