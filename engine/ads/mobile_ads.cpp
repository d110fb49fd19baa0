/*
 * Holds the service's state in one place and turns calls on ads into queued events. loadAd only
 * starts a timer and show only marks the ad as on screen; step moves both clocks, changes states,
 * queues the outcomes and then runs the handlers. An event raised by a clock is therefore
 * delivered in the same step, while one raised between steps waits for the next new frame. The
 * service holds ads by raw or weak pointers, so the callers own them.
 */
#include "engine/ads/mobile_ads.h"

#include <algorithm>
#include <utility>

#include "engine/app/application.h"
#include "engine/core/log.h"

namespace engine::ads {

namespace {

struct Pending {
  std::weak_ptr<RewardedAd> ad;
  AdEventArgs args;
};

struct ServiceState {
  AdServiceSettings settings;
  bool pauseOnFullScreenAd = false;
  RequestConfiguration configuration;
  // Not owned: create adds an entry and the destructor removes it.
  std::vector<RewardedAd*> ads;  // every live ad, for the load clock
  std::vector<Pending> queue;
  std::weak_ptr<RewardedAd> showing;
  float shownFor = 0.0f;
  bool earned = false;
  // The largest value, so that the first step runs even for frame 0.
  unsigned long long lastFrame = ~0ull;
};

ServiceState& service() {
  // Built on first use, so callers in static initializers do not depend on the order of source
  // files.
  static ServiceState s;
  return s;
}

// A restarted app starts with a fresh service, as a reinstalled SDK would.
[[maybe_unused]] const bool kResetOnRestart = [] {
  appHooks().resetStatics.push_back(&AdService::reset);
  return true;
}();

AdEventArgs Event(AdEvent e, std::string message = {}) {
  AdEventArgs a;
  a.event = e;
  a.message = std::move(message);
  return a;
}

}  // namespace

const char* adEventName(AdEvent e) {
  // Must stay in the order of AdEvent, which indexes it.
  static constexpr const char* kNames[kAdEventCount] = {"loaded", "failed to load", "opening", "failed to show",
                                                        "closed", "user earned reward", "impression recorded", "paid"};
  int i = static_cast<int>(e);
  return i >= 0 && i < kAdEventCount ? kNames[i] : "?";
}

void MobileAds::setAppPauseOnFullScreenAd(bool pause) { service().pauseOnFullScreenAd = pause; }
bool MobileAds::appPausesOnFullScreenAd() { return service().pauseOnFullScreenAd; }
void MobileAds::setRequestConfiguration(RequestConfiguration configuration) {
  service().configuration = std::move(configuration);
}
const RequestConfiguration& MobileAds::requestConfiguration() { return service().configuration; }

std::shared_ptr<RewardedAd> RewardedAd::create(std::string unitId) {
  // The constructor is private, so make_shared cannot reach it; a shared owner is needed for
  // weak_from_this.
  std::shared_ptr<RewardedAd> ad(new RewardedAd(std::move(unitId)));
  service().ads.push_back(ad.get());
  return ad;
}

RewardedAd::~RewardedAd() {
  auto& ads = service().ads;
  ads.erase(std::remove(ads.begin(), ads.end(), this), ads.end());
}

void RewardedAd::subscribe(AdEvent event, Handler handler) {
  int i = static_cast<int>(event);
  // An empty handler is dropped here, since calling an empty std::function throws.
  if (i >= 0 && i < kAdEventCount && handler) handlers_[static_cast<size_t>(i)].push_back(std::move(handler));
}

void RewardedAd::loadAd(const AdRequest& request) {
  // Idle, used and failed ads pass, so a closed ad can be loaded and shown again.
  if (state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing) return;
  request_ = request;
  state_ = State::Loading;
  loadLeft_ = service().settings.loadSeconds;
}

void RewardedAd::show() {
  ServiceState& s = service();
  const char* refusal = nullptr;
  // The first reason that applies is reported. A refusal leaves the state alone, so a loaded ad
  // can still be shown later.
  if (state_ != State::Loaded) refusal = "the ad is not loaded";
  else if (s.showing.lock()) refusal = "another ad is on screen";
  else if (s.settings.failShows) refusal = "the service could not show the ad";
  if (refusal) {
    AdService::enqueue(*this, Event(AdEvent::FailedToShow, refusal));
    return;
  }
  state_ = State::Showing;
  // Held weakly: if the last owner drops the ad, nothing is showing any more and no Closed event
  // follows.
  s.showing = weak_from_this();
  s.shownFor = 0.0f;
  s.earned = false;
  AdService::enqueue(*this, Event(AdEvent::Opening));
  AdService::enqueue(*this, Event(AdEvent::ImpressionRecorded));
  AdEventArgs paid = Event(AdEvent::Paid);
  paid.valueMicros = 1000;
  AdService::enqueue(*this, paid);
}

void RewardedAd::deliver(const AdEventArgs& args) {
  // A copy: a handler may subscribe more, or drop the last owner of this ad (the caller holds
  // it alive until the handlers return).
  std::vector<Handler> handlers = handlers_[static_cast<size_t>(args.event)];
  for (Handler& h : handlers) h(*this, args);
}

AdServiceSettings& AdService::settings() { return service().settings; }

void AdService::enqueue(RewardedAd& ad, AdEventArgs args) {
  service().queue.push_back(Pending{ad.weak_from_this(), std::move(args)});
}

void AdService::step(float seconds, unsigned long long frame) {
  ServiceState& s = service();
  // Returns before delivery too, so events queued after this frame's first step wait for the next
  // frame.
  if (frame == s.lastFrame) return;
  s.lastFrame = frame;
  for (RewardedAd* ad : s.ads) {
    if (ad->state_ != RewardedAd::State::Loading) continue;
    // With loadSeconds at 1.5 and steps of 0.5, what is left goes 1.0, 0.5, 0.0, and the load ends
    // in the third step.
    ad->loadLeft_ -= seconds;
    if (ad->loadLeft_ > 0.0f) continue;
    // Read when the load ends, not when it starts, so a change made during the wait counts.
    if (s.settings.failLoads) {
      ad->state_ = RewardedAd::State::Failed;
      enqueue(*ad, Event(AdEvent::FailedToLoad, "no fill"));
    } else {
      ad->state_ = RewardedAd::State::Loaded;
      enqueue(*ad, Event(AdEvent::Loaded));
    }
  }
  if (std::shared_ptr<RewardedAd> shown = s.showing.lock()) {
    s.shownFor += seconds;
    // The flag makes the reward come once per show. The ad stays on screen afterwards until
    // closeShowing.
    if (!s.earned && s.shownFor >= s.settings.videoSeconds) {
      s.earned = true;
      AdEventArgs earned = Event(AdEvent::UserEarnedReward);
      earned.reward = {"reward", 1.0};
      enqueue(*shown, earned);
    }
  }
  // Handlers may queue more (a show from a handler, say); those are delivered in this pass too.
  for (size_t i = 0; i < s.queue.size(); ++i) {
    // Copied, because a handler that queues an event may make the vector move its elements.
    Pending p = s.queue[i];
    // Keeps the ad alive while its handlers run; events of an ad already gone are skipped.
    if (std::shared_ptr<RewardedAd> ad = p.ad.lock()) {
      logInfo("ads: ", ad->unitId(), ": ", adEventName(p.args.event),
              p.args.message.empty() ? "" : " (", p.args.message, p.args.message.empty() ? "" : ")");
      ad->deliver(p.args);
    }
  }
  s.queue.clear();
}

// The temporary owner ends with this statement, so the pointer is good only while someone else
// owns the ad.
RewardedAd* AdService::showing() { return service().showing.lock().get(); }

float AdService::secondsLeft() {
  const ServiceState& s = service();
  // The time shown runs on past the video's end while the ad stays open, hence the floor at zero.
  return std::max(0.0f, s.settings.videoSeconds - s.shownFor);
}

float AdService::videoProgress() {
  const ServiceState& s = service();
  // A video of no length counts as fully played, which also avoids a division by zero.
  if (s.settings.videoSeconds <= 0.0f) return 1.0f;
  return std::clamp(s.shownFor / s.settings.videoSeconds, 0.0f, 1.0f);
}

// Stays true after the video closes, until the next successful show or a reset.
bool AdService::rewardEarned() { return service().earned; }

void AdService::closeShowing() {
  ServiceState& s = service();
  std::shared_ptr<RewardedAd> shown = s.showing.lock();
  // The screen is free at once, so another ad may be shown before Closed is delivered.
  s.showing.reset();
  if (!shown) return;
  shown->state_ = RewardedAd::State::Used;
  enqueue(*shown, Event(AdEvent::Closed));
}

void AdService::reset() {
  ServiceState& s = service();
  // Taken out first, because the assignment below replaces the whole state, this list included.
  std::vector<RewardedAd*> ads = std::move(s.ads);
  s = ServiceState{};
  s.ads = std::move(ads);  // ads still owned somewhere stay known; they are dropped with their owners
  for (RewardedAd* ad : s.ads) ad->state_ = RewardedAd::State::Idle;
}

}  // namespace engine::ads
