#pragma once
// Starts the advert manager once per run of the app: configures the advertising service and
// requests the first rewarded video. The identifiers default to the build's settings.
#include <string>

#include "engine/core/component.h"

class AdInitialization : public engine::Component {
 public:
  AdInitialization();

  std::string AppId;
  std::string RewardVideoId;
  static bool Isinitialize;

  void start() override;
};
