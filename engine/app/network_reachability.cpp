/*
 * Answers whether a network is there, from a forced setting, the headless flag, or the system's
 * interfaces. networkReachability() works the answer out, while internetReachable() asks the
 * running application service.
 */
#include "engine/app/network_reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include "engine/core/globals.h"

namespace engine {

namespace {

bool forceUnreachable = false;

// Runs during static initialisation. The registry gets the variable's address, so the named
// setting and setForceUnreachable() share one flag.
const bool registered = [] {
  GlobalRegistry::instance().add("net_ForceUnreachable", &forceUnreachable);
  return true;
}();

#ifdef __EMSCRIPTEN__
// A page sees no interfaces; the browser says whether it is on a network.
EM_JS(int, browserOnline, (), { return navigator.onLine ? 1 : 0; });
bool anyInterfaceUp() { return browserOnline() != 0; }
#else
bool anyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An entry may have no address, so that is tested before the family is read below.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
        !(a->ifa_flags & IFF_RUNNING)) {
      continue;
    }
    int family = a->ifa_addr->sa_family;
    // Entries of other families, such as link-layer ones, do not count; the first IPv4 or IPv6 one
    // ends the loop.
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}
#endif

}  // namespace

bool internetReachable() {
  AppServices* app = services().app;
  return app && app->reachability() != Reachability::NotReachable;
}

void setForceUnreachable(bool unreachable) { forceUnreachable = unreachable; }

Reachability networkReachability(bool headless) {
  // Tested before headless, so a headless run can be forced offline too.
  if (forceUnreachable) return Reachability::NotReachable;
  if (headless) return Reachability::ViaLocalArea;
  return anyInterfaceUp() ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

}  // namespace engine
