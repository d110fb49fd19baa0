#pragma once
// Whether the internet can be reached, as the application service answers it.
#include "engine/app/services.h"

namespace engine {

// The answer for this platform: unreachable while the setting "net_ForceUnreachable" is on (a
// global scripts and tests switch, to play offline and back online within one run); else, in a
// headless run, a local network (so runs do not depend on the machine's network); else the
// system's: a local network when an interface other than the loopback is up and has an address.
// A desktop cannot tell a working route from an interface that is up: that is left to the
// service being reached, which fails quietly.
Reachability networkReachability(bool headless);

// What the running application service answers (services().app), reachable by any means;
// false with no application service.
bool internetReachable();

// The setting behind "net_ForceUnreachable".
void setForceUnreachable(bool unreachable);

}  // namespace engine
