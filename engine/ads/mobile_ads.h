#pragma once
// A stand-in for a mobile advertising SDK: the service configuration, ad requests and rewarded
// video ads, with the same shape of calls and events a real SDK has. Nothing leaves the machine:
// a load completes after a short delay, and a shown video is the full-screen panel of an
// AdVideoScreen (ad_video_screen.h) that counts down and can be closed.
//
// Every event is queued and delivered from AdService::step, which the screen runs once per
// frame, so handlers always run on the main thread and never inside the call that caused them.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

enum class ChildDirectedTreatment { Unspecified, Yes, No };

struct RequestConfiguration {
  ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;
};

// The marker that stands for any simulator in a test-device list.
inline constexpr const char* kSimulatorId = "SIMULATOR";

struct AdRequest {
  std::vector<std::string> keywords;
};

enum class AdEvent { Loaded, FailedToLoad, Opening, FailedToShow, Closed, UserEarnedReward, ImpressionRecorded, Paid };
inline constexpr int kAdEventCount = 8;
const char* adEventName(AdEvent e);

struct Reward {
  std::string type;
  double amount = 0.0;
};

// What an event carries; the fields that do not belong to its kind are left empty.
struct AdEventArgs {
  AdEvent event = AdEvent::Loaded;
  std::string message;        // why a load or show failed
  Reward reward;              // UserEarnedReward
  long long valueMicros = 0;  // Paid
};

class MobileAds {
 public:
  // Whether the app is paused while a full-screen ad covers it.
  static void setAppPauseOnFullScreenAd(bool pause);
  static bool appPausesOnFullScreenAd();
  static void setRequestConfiguration(RequestConfiguration configuration);
  static const RequestConfiguration& requestConfiguration();
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  using Handler = std::function<void(RewardedAd& sender, const AdEventArgs& args)>;
  enum class State { Idle, Loading, Loaded, Showing, Used, Failed };

  static std::shared_ptr<RewardedAd> create(std::string unitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  // Adds a handler of one event; handlers of an event run in the order added.
  void subscribe(AdEvent event, Handler handler);
  // Starts loading; Loaded or FailedToLoad follows a little later. Ignored while loading,
  // loaded or showing.
  void loadAd(const AdRequest& request);
  bool isLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded ad (Opening, ImpressionRecorded and Paid follow); otherwise FailedToShow. An
  // ad is shown once: after it is closed it is used up.
  void show();

  const std::string& unitId() const { return unitId_; }
  const AdRequest& lastRequest() const { return request_; }
  State state() const { return state_; }

 private:
  friend class AdService;
  explicit RewardedAd(std::string unitId) : unitId_(std::move(unitId)) {}
  void deliver(const AdEventArgs& args);

  std::string unitId_;
  AdRequest request_;
  State state_ = State::Idle;
  float loadLeft_ = 0.0f;
  std::array<std::vector<Handler>, kAdEventCount> handlers_;
};

// The fake service's side: settings for tests, the clock that drives loads and the video, and
// the player's close.
struct AdServiceSettings {
  float loadSeconds = 1.5f;   // from loadAd to Loaded
  float videoSeconds = 5.0f;  // from Opening to UserEarnedReward
  bool failLoads = false;
  bool failShows = false;
};

class AdService {
 public:
  static AdServiceSettings& settings();
  // Advances loads and the shown video by `seconds` and delivers the queued events. `frame`
  // identifies the frame, so that a second screen in the same frame adds no time.
  static void step(float seconds, unsigned long long frame);
  // The ad on screen (null when none) and the seconds left until its reward.
  static RewardedAd* showing();
  static float secondsLeft();
  static float videoProgress();  // 0 at the start of the video, 1 at its end
  static bool rewardEarned();
  // The player closes the video: Closed follows, and a reward not yet earned is lost.
  static void closeShowing();
  // Forgets every ad, event and setting (a restarted app).
  static void reset();

 private:
  friend class RewardedAd;
  static void enqueue(RewardedAd& ad, AdEventArgs args);
};

}  // namespace engine::ads
