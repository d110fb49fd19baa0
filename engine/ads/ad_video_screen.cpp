/*
 * Every update copies the component's fields into the ad service's settings, advances the service
 * by unscaled time, and only then reads back what is showing, so a changed field counts in the
 * same frame. The panel, the bar and the label are drawn purely from the service's answers.
 * shownSeconds_ remembers what the label says, so its text is set only when it changes.
 */
#include "engine/ads/ad_video_screen.h"

#include <charconv>
#include <cmath>

#include "engine/ads/mobile_ads.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

REDOUBT_COMPONENT(AdVideoScreen) {
  t.field("panel", &AdVideoScreen::panel);
  t.field("countdown", &AdVideoScreen::countdown);
  t.field("progress", &AdVideoScreen::progress);
  t.field("loadSeconds", &AdVideoScreen::loadSeconds);
  t.field("videoSeconds", &AdVideoScreen::videoSeconds);
  t.field("failLoads", &AdVideoScreen::failLoads);
  t.field("failShows", &AdVideoScreen::failShows);
  t.method("close", &AdVideoScreen::close);
}

void AdVideoScreen::applySettings() const {
  ads::AdServiceSettings& s = ads::AdService::settings();
  s.loadSeconds = loadSeconds;
  s.videoSeconds = videoSeconds;
  s.failLoads = failLoads;
  s.failShows = failShows;
}

void AdVideoScreen::onCreate() {
  applySettings();
  if (SceneObject* p = panel.get()) p->setActive(false);
}

void AdVideoScreen::update() {
  applySettings();  // scripts change the fields at any time
  ads::AdService::step(world().time().unscaledDeltaTime, world().time().frameCount);
  const bool playing = ads::AdService::showing() != nullptr;
  if (SceneObject* p = panel.get(); p && p->activeSelf() != playing) p->setActive(playing);
  if (!playing) {
    // Forgotten between videos, so the next one writes its label even if it starts at the same
    // figure.
    shownSeconds_ = -1;
    return;
  }
  if (Slider* s = progress.get()) s->setValue(ads::AdService::videoProgress());
  Text* label = countdown.get();
  if (!label) return;
  if (ads::AdService::rewardEarned()) {
    if (shownSeconds_ != 0) label->setText("Reward earned - close the video");
    shownSeconds_ = 0;
    return;
  }
  int left = static_cast<int>(std::ceil(ads::AdService::secondsLeft()));
  // Zero is kept for the reward line, so a countdown figure starts at 1.
  if (left < 1) left = 1;
  if (left == shownSeconds_) return;
  shownSeconds_ = left;
  // Written without the heap: this runs every frame of the video.
  char buf[48] = "Reward in ";
  // The prefix fills ten characters and the digits follow; the bound below leaves room for " s".
  // With 4.2 seconds left, the label reads "Reward in 5 s".
  char* at = buf + 10;
  auto [end, ec] = std::to_chars(at, buf + sizeof buf - 3, left);
  if (ec != std::errc()) return;
  end[0] = ' ';
  end[1] = 's';
  label->setText(std::string_view(buf, static_cast<size_t>(end + 2 - buf)));
}

void AdVideoScreen::close() { ads::AdService::closeShowing(); }

}  // namespace engine
