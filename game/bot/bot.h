#pragma once
// The built-in bot: plays the battle through the same controls a player uses. It drags a finger
// in the camera-rotate area to turn toward the nearest live hostile (aircraft first, as
// they fire hardest; one in the open before one that cover hides) and holds the fire button
// while the aim is close. It taps the support
// buttons too: the rocket while a vehicle or bomber is out, the health kit below 30 health,
// the air strike when three ground hostiles are bunched. Outside the battle it taps its way
// through the menus (bot_menus.h) when started from the main menu. `--bot` switches it on for
// a run; scripts say `bot on` (battles only), `bot play` (the menus too) or `bot off`.
#include <string>

namespace engine {
class World;
}

namespace bot {

void SetEnabled(bool on);
bool Enabled();
// One frame of play; called before the world steps.
void Frame(engine::World& world);
// "bot: ..." line for the run's summary, or "" when the bot never played.
std::string Summary();

}  // namespace bot
