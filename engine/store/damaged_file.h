#pragma once
// Sets a damaged file aside instead of deleting it, so the player's data can still be recovered
// by hand after the program starts clean.
#include <optional>
#include <string>

namespace engine {

// Renames filePath, and its SQLite companions (-wal, -shm, -journal) when present, to
// "<filePath>.damaged-YYYYMMDD-HHMMSS" plus the same suffixes (local time; "-2", "-3", ... is
// appended when a name is taken, so an earlier copy is never overwritten). The companions keep
// their suffix so the copy still opens as a database with its log.
// Returns the new path of the main file, or nothing with the reason in *error.
std::optional<std::string> moveDamagedFileAside(const std::string& filePath, std::string* error);

// Renames filePath's -wal and -shm to "<filePath>.stale-YYYYMMDD-HHMMSS-wal" / "-shm" (same
// naming rules) and returns that base name ("<filePath>.stale-..."), or nothing with *error.
std::optional<std::string> moveWalAside(const std::string& filePath, std::string* error);
// Puts them back from the base name moveWalAside returned.
bool restoreWal(const std::string& filePath, const std::string& base, std::string* error);

}  // namespace engine
