/*
 * Reaches the current PlayerView through the installed lookup, or gives null without one.
 */
#include "game/core/player_view.h"

namespace {
PlayerView::Lookup& lookup() {
  static PlayerView::Lookup l = nullptr;
  return l;
}
}  // namespace

PlayerView* PlayerView::Current() { return lookup() ? lookup()() : nullptr; }

bool PlayerView::InstallLookup(Lookup l) {
  lookup() = l;
  return true;
}
