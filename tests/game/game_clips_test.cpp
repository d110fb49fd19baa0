// The game's synthesised clips: every one builds into a usable sound, and the loops join their
// ends without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "game/audio/game_clips.h"

namespace {

TEST(GameClips, EveryClipBuildsToAnAudibleSoundWithinFullScale) {
  std::set<std::string> names;
  for (const GameClip& c : gameClips()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(names.insert(c.name).second) << "a name is used twice";
    const engine::AudioClip* clip = engine::AudioClipLibrary::shared().find(c.name);
    ASSERT_NE(clip, nullptr) << "registered with the shared library";
    EXPECT_GT(clip->length(), 0.05f);
    float peak = 0.0f;
    bool finite = true;
    const int n = clip->frames() * clip->channels();
    for (int i = 0; i < n; ++i) {
      finite = finite && std::isfinite(clip->sample(static_cast<size_t>(i)));
      peak = std::max(peak, std::fabs(clip->sample(static_cast<size_t>(i))));
    }
    EXPECT_TRUE(finite);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
  }
}

// At the loop point the step from the last frame to the first is no bigger than the steps
// the sound takes anyway (its 99.9th percentile): a cut note or a restarted drone would jump.
TEST(GameClips, LoopsJoinTheirEndToTheirStart) {
  for (const char* name : {"music_menu", "music_battle", "tank_moving"}) {
    SCOPED_TRACE(name);
    const engine::AudioClip* clip = engine::AudioClipLibrary::shared().find(name);
    ASSERT_NE(clip, nullptr);
    const int ch = clip->channels();
    const int n = clip->frames();
    auto s = [clip](int i) { return clip->sample(static_cast<size_t>(i)); };
    for (int c = 0; c < ch; ++c) {
      std::vector<float> steps;
      for (int i = 1; i < n; ++i) steps.push_back(std::fabs(s(i * ch + c) - s((i - 1) * ch + c)));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      const float typical = steps[steps.size() * 999 / 1000];
      EXPECT_LE(std::fabs(s(c) - s((n - 1) * ch + c)), typical) << "channel " << c;
    }
  }
}

}  // namespace
