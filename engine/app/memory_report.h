#pragma once
// What the process holds, printed at exit with --memory-report: our own heap (counted by the
// counting allocator) apart from SQLite's, other libraries' malloc (the graphics driver, SDL)
// and the driver's libraries mapped in, beside the process's resident peak.
#include <cstdint>
#include <string>

namespace engine {

struct MemoryReport {
  bool heapCounted = false;
  int64_t heapPeak = 0, heapNow = 0;      // operator new and the physics library, bytes
  int64_t sqlitePeak = 0, sqliteNow = 0;  // SQLite's own allocator, bytes
  int64_t otherMallocNow = -1;            // malloc in use by everything else, bytes; -1 unknown
  int64_t residentPeak = -1, residentNow = -1;  // bytes; -1 where /proc is missing
  int64_t driverLibrariesResident = -1;         // the GL driver's shared libraries, bytes
};

MemoryReport measureMemory();
std::string formatMemoryReport(const MemoryReport& report);

}  // namespace engine
