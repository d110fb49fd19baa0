#pragma once
// The bot's way through the menus, by taps on the buttons a player sees: play, the gun
// selection's next button, the battlefield (the one selected when open, else the first open
// one) and its newest open level, the level list dragged first when that level is out of view. On the level-complete panel it goes on to the next level and on the level-failed
// panel it plays the level again, when asked to go on. Dialogs that come up on the way (a
// congratulation, an offer, the daily calendar, pause, settings, quit) are closed by their
// back, cancel or close button; a rewarded video is watched to its end and closed.
//
// Every tap is a finger going down on the button's screen rectangle in one frame and up there
// in the next, through the input and the pointer routing, and only once the button is the
// topmost widget at that point (a panel still coming in, or a fade over it, waits).

namespace engine {
class Input;
class World;
}  // namespace engine
class MenuManager;

namespace bot {

// One frame outside the battle. goOn: from the end panels to the next level, or the same again.
void MenuFrame(engine::World& world, engine::Input& input, MenuManager& menu, bool goOn);
// Lifts a finger left down and forgets the way so far.
void ResetMenuRoad(engine::Input* input);

}  // namespace bot
