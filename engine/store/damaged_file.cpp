/*
 * Renames a database file and its companions as one set, so that they keep a common base name.
 * Both move functions go through moveSet, which first picks a base that is free for the whole set
 * and then renames the files that are present. restoreWal goes the other way, from the base that
 * moveWalAside returned.
 */
#include "engine/store/damaged_file.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Main file first: it names the copy, and a failure there leaves everything in place.
constexpr std::array<const char*, 4> kSuffixes = {"", "-wal", "-shm", "-journal"};
constexpr std::array<const char*, 2> kWalSuffixes = {"-wal", "-shm"};
// Far more copies than a player could make in one second; past it something else is wrong.
constexpr int kMaxCopiesPerSecond = 1000;

// Does not follow links, so a dangling link counts as existing, and so does a path whose status
// cannot be read. freeName therefore avoids both.
bool exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// First "<base>[-N]" for which no file of the set exists yet.
std::optional<std::string> freeName(const std::string& base) {
  // If only "<base>-wal" exists, the plain base is already taken and "<base>-2" is tried next, so
  // files of two copies never share a base.
  for (int n = 1; n <= kMaxCopiesPerSecond; ++n) {
    std::string candidate = n == 1 ? base : concat(base, "-", n);
    bool taken = false;
    for (const char* suffix : kSuffixes) taken = taken || exists(candidate + suffix);
    if (!taken) return candidate;
  }
  return std::nullopt;
}

template <size_t N>
std::optional<std::string> moveSet(const std::string& filePath, const std::string& base,
                                   const std::array<const char*, N>& suffixes, std::string* error) {
  std::optional<std::string> target = freeName(base);
  if (!target) {
    *error = concat("no free name for a copy of ", filePath);
    return std::nullopt;
  }
  for (const char* suffix : suffixes) {
    std::string from = filePath + suffix;
    // A companion that is absent is no error: a base name is returned even when there was nothing
    // to rename.
    if (!exists(from)) continue;
    std::error_code ec;
    fs::rename(from, *target + suffix, ec);
    if (ec) {
      *error = concat("cannot rename ", from, " to ", *target, suffix, ": ", ec.message());
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace

std::optional<std::string> moveDamagedFileAside(const std::string& filePath, std::string* error) {
  return moveSet(filePath, concat(filePath, ".damaged-", timeStamp()), kSuffixes, error);
}

std::optional<std::string> moveWalAside(const std::string& filePath, std::string* error) {
  return moveSet(filePath, concat(filePath, ".stale-", timeStamp()), kWalSuffixes, error);
}

bool restoreWal(const std::string& filePath, const std::string& base, std::string* error) {
  for (const char* suffix : kWalSuffixes) {
    if (!exists(base + suffix)) continue;
    std::error_code ec;
    // The rename replaces a companion of the same name that has appeared beside filePath since the
    // move.
    fs::rename(base + suffix, filePath + suffix, ec);
    if (ec) {
      *error = concat("cannot rename ", base, suffix, " back to ", filePath, suffix, ": ", ec.message());
      return false;
    }
  }
  return true;
}

}  // namespace engine
