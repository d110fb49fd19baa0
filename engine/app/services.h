#pragma once
// The platform services a running game reaches without an object at hand: the save store, the
// content, and the application (quit, open an address, reachability). The application sets
// them up before the first scene loads; tests set what they need.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore;
class ContentLibrary;

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };

class AppServices {
 public:
  virtual ~AppServices() = default;
  // Ends the main loop after the current frame.
  virtual void quit() = 0;
  // Opens a web or store address with the system's handler. Only http(s) and market
  // addresses are passed on; anything else is logged and dropped.
  virtual void openUrl(std::string_view url) = 0;
  virtual Reachability reachability() const = 0;
};

struct Services {
  KeyValueStore* store = nullptr;
  ContentLibrary* content = nullptr;
  AppServices* app = nullptr;
};

// The running services; members are null where nothing was set.
Services& services();

// True for the address kinds openUrl passes on (http, https, market).
bool isOpenableUrl(std::string_view url);

}  // namespace engine
