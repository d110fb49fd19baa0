/*
 * Gathers memory figures from several sources and prints them as two lines of text.
 * measureMemory() reads the heap counters, SQLite's own counters, glibc's malloc totals where
 * available, and two files under /proc/self; formatMemoryReport() only turns the resulting struct
 * into MiB. A figure that could not be had is -1, and the malloc part is then left out of the
 * text.
 */
#include "engine/app/memory_report.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "engine/core/heap_stats.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// "VmHWM:    123456 kB" -> bytes.
int64_t statusField(const char* name) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  int64_t out = -1;
  const size_t len = std::strlen(name);
  while (std::fgets(line, sizeof line, f)) {
    // The colon must follow at once, so a name that is only the start of a longer field's name
    // does not match.
    if (std::strncmp(line, name, len) == 0 && line[len] == ':') {
      long long kb = 0;
      // The number is in units of 1024 bytes: 123456 kB gives 126418944.
      if (std::sscanf(line + len + 1, "%lld", &kb) == 1) out = kb * 1024;
      break;
    }
  }
  std::fclose(f);
  return out;
}

bool isDriverLibrary(const char* path) {
  static const char* const kNames[] = {"libLLVM", "/dri/", "gallium", "mesa", "libglapi", "libGLX", "libEGL",
                                       "libGL.so", "libOpenGL", "libGLdispatch", "libdrm", "libvulkan"};
  // Substrings of the whole path are compared, so a directory such as /dri/ matches as well as a
  // file name.
  for (const char* n : kNames) {
    if (std::strstr(path, n)) return true;
  }
  return false;
}

// The resident pages of every mapping of the driver's libraries (code, data and relocations).
int64_t driverLibrariesResident() {
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return -1;
  char line[512];
  // Carries over from a mapping's header to the field lines below it, so that each Rss line is
  // counted for the mapping it belongs to.
  bool inDriver = false;
  int64_t total = 0;
  while (std::fgets(line, sizeof line, f)) {
    long long kb = 0;
    if (std::sscanf(line, "Rss: %lld kB", &kb) == 1) {
      if (inDriver) total += kb * 1024;
    } else if ((line[0] >= '0' && line[0] <= '9') || (line[0] >= 'a' && line[0] <= 'f')) {
      // A mapping's header, "start-end perms offset dev inode   path" (field lines start upper-case).
      const char* path = std::strchr(line, '/');
      // A mapping without a slash in its header, such as the heap or a stack, has no path and
      // switches counting off until the next header.
      inDriver = path && isDriverLibrary(path);
    }
  }
  std::fclose(f);
  return total;
}

double mib(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

MemoryReport measureMemory() {
  MemoryReport r;
  const HeapStats heap = heapStats();
  r.heapCounted = heap.counted;
  r.heapPeak = heap.peakBytes;
  r.heapNow = heap.bytes;
  r.sqliteNow = sqlite3_memory_used();
  // The 0 leaves SQLite's peak as it is, so measuring does not reset it.
  r.sqlitePeak = sqlite3_memory_highwater(0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // uordblks covers blocks inside malloc's arenas and hblkhd those mapped on their own; both are
  // needed for the total in use. What is known to be ours or SQLite's is then subtracted, and the
  // rest belongs to other libraries.
  const struct mallinfo2 mi = mallinfo2();
  // Our blocks and SQLite's come from malloc too; each of ours carries a 16-byte size header.
  r.otherMallocNow = static_cast<int64_t>(mi.uordblks) + static_cast<int64_t>(mi.hblkhd) - heap.bytes -
                     heap.blocks * 16 - r.sqliteNow;
  // Without our own count the remainder would still include our heap, so it is marked unknown.
  if (!heap.counted) r.otherMallocNow = -1;
#endif
  r.residentPeak = statusField("VmHWM");
  r.residentNow = statusField("VmRSS");
  r.driverLibrariesResident = driverLibrariesResident();
  return r;
}

std::string formatMemoryReport(const MemoryReport& r) {
  char buf[640];
  // The length so far: each part is written at buf + n, over the previous part's terminating zero.
  int n = 0;
  if (r.heapCounted) {
    n += std::snprintf(buf + n, sizeof buf - n, "memory: our heap peak %.1f MiB, now %.1f MiB", mib(r.heapPeak),
                       mib(r.heapNow));
  } else {
    n += std::snprintf(buf + n, sizeof buf - n, "memory: our heap not counted in this build");
  }
  n += std::snprintf(buf + n, sizeof buf - n, "; SQLite peak %.2f MiB, now %.2f MiB", mib(r.sqlitePeak),
                     mib(r.sqliteNow));
  if (r.otherMallocNow >= 0) {
    n += std::snprintf(buf + n, sizeof buf - n, "; other libraries' malloc now %.1f MiB", mib(r.otherMallocNow));
  }
  n += std::snprintf(buf + n, sizeof buf - n, "\nmemory: resident peak %.1f MiB, now %.1f MiB; the graphics driver's libraries %.1f MiB of it",
                     mib(r.residentPeak), mib(r.residentNow), mib(r.driverLibrariesResident));
  return std::string(buf, static_cast<size_t>(n < 0 ? 0 : n));
}

}  // namespace engine
