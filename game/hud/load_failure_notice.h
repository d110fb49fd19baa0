#pragma once
// When a requested scene cannot be started (its content has errors), the player is taken back
// to the level selection and this shows a short message there for a few seconds, instead of
// the loading panel staying up for ever. The log holds the file, object and field at fault.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class LoadFailureNotice : public engine::Component {
 public:
  engine::ObjectRef m_Panel;  // shown while the message is up
  engine::ObjectRef m_Label;  // a Text
  float m_ShowSeconds = 5.0f;

  void start() override;
  void update() override;

  // Back to the level selection with the message up.
  void Show(const std::string& sceneName);

 private:
  float shownFor_ = -1.0f;  // seconds since shown, or below 0 when hidden
};
