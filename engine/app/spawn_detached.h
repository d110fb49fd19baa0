#pragma once
// Starts another program without waiting for it: the game keeps running its frames while, say,
// a browser opener takes its time. The child is reaped by a thread of its own.
#include <string>
#include <vector>

namespace engine {

// argv[0] is looked up on PATH; each element is one argument, never a shell command line.
// False when the program could not be started.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace engine
