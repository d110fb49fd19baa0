#pragma once
// Best scores per board and player, kept in a table of their own beside the key-value store's,
// in the same SQLite file (the save database), through a connection of its own.
//
// Each board keeps one row per player: a report lower than or equal to the stored best changes
// nothing. Every write is its own committed transaction (synchronous=FULL), like the store's.
//
// Open it after the KeyValueStore has opened the file: the store sets aside a database that is
// not yet one of its own, so this table never creates the file; given a file that is not a
// store yet (or none), it keeps its rows in memory for the run and says so.
//
// Failures never reach the caller: a failed write is logged and reported as false.
// One thread only (the engine's).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct ScoreEntry {
  std::string player;  // the player's id on the board
  std::string name;    // the name shown
  int64_t score = 0;
};

class ScoreTable {
 public:
  // filePath: the save store's file; empty for a table in memory.
  static std::unique_ptr<ScoreTable> open(const std::string& filePath);
  ~ScoreTable();
  ScoreTable(const ScoreTable&) = delete;
  ScoreTable& operator=(const ScoreTable&) = delete;

  // Keeps max(stored, score) for the player on the board. False when the write failed.
  bool submit(std::string_view board, std::string_view player, std::string_view name, int64_t score);
  std::optional<int64_t> best(std::string_view board, std::string_view player) const;
  // The board's rows, best first (equal scores: the earlier reached first), at most `limit`.
  std::vector<ScoreEntry> top(std::string_view board, int limit) const;
  // Every board with a row, in name order.
  std::vector<std::string> boards() const;

  const std::string& filePath() const { return filePath_; }

 private:
  explicit ScoreTable(std::string filePath) : filePath_(std::move(filePath)) {}
  bool attach(const char* path);

  std::string filePath_;  // empty when in memory
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* best_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
  int64_t reached_ = 0;  // order of reaching a best, for ties
};

}  // namespace engine
