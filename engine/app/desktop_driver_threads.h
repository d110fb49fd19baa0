#pragma once

namespace engine {

// A software rasteriser draws each frame on threads of its own. On a small set of cores (the
// process held to two, or a cheap machine's few), Linux can leave two of them on one core from
// frame to frame: the other core's idle spells are too short for its balancing to move one
// over, and the frame waits on the one core. Where the process may run on at most
// kMaxSpreadCores cores, and on no more than one beyond those threads, each thread whose name
// starts with namePrefix is bound to a core of its own; the calling thread stays free to run on
// any. A larger set has cores to spare for the kernel's own placement, and a bound thread there
// could wait behind another program. Returns how many threads were bound: 0 where it does not
// apply, the threads are not found, or the system is not Linux.
inline constexpr int kMaxSpreadCores = 4;
int spreadRasteriserThreads(const char* namePrefix);

}  // namespace engine
