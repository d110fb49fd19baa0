/*
 * Saves the atlas image to a file and reads it back if it still fits the request. Both functions
 * share one layout, a CacheHeader followed by width times height bytes. The reader checks the
 * whole header before it allocates, and the writer completes a temporary file before that takes
 * the real name.
 */
#include "engine/ui/font_atlas_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr char kCacheMagic[4] = {'R', 'D', 'F', 'A'};

// Stored as it lies in memory, 24 bytes in the machine's byte order. Changing it calls for a new
// kAtlasCacheVersion.
struct CacheHeader {
  char magic[4];
  uint32_t version;
  uint64_t key;
  uint32_t width, height;
};

}  // namespace

bool readAtlasCache(const std::string& file, uint64_t key, int width, int height, std::vector<uint8_t>& out) {
  out.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  CacheHeader h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  if (std::memcmp(h.magic, kCacheMagic, 4) != 0 || h.version != kAtlasCacheVersion || h.key != key ||
      h.width != static_cast<uint32_t>(width) || h.height != static_cast<uint32_t>(height)) {
    return false;
  }
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // A short file fails the read, and a longer one fails the test for the end.
  if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size())) || in.peek() != EOF) {
    out.clear();
    return false;
  }
  return true;
}

// Written beside and renamed over, so a run killed half-way leaves no torn file to read.
void writeAtlasCache(const std::string& file, uint64_t key, int width, int height, const std::vector<uint8_t>& pixels) {
  const std::string temp = file + ".tmp";
  {
    // Has its own block so that the file is closed before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    CacheHeader h{};
    std::memcpy(h.magic, kCacheMagic, 4);
    h.version = kAtlasCacheVersion;
    h.key = key;
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    if (!out) {
      logWarning("font atlas: cannot write the cache ", temp);
      std::remove(temp.c_str());
      return;
    }
  }
  std::error_code ec;
  // With ec, a failure is reported here instead of thrown.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    logWarning("font atlas: cannot write the cache ", file, ": ", ec.message());
    std::remove(temp.c_str());
  }
}

}  // namespace engine
