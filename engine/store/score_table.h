#pragma once
// Best scores per board and player, kept in a table of their own beside the key-value store's,
// in the same SQLite file (the save database), through a connection of its own.
//
// Each board keeps one row per player: a report lower than or equal to the stored best changes
// nothing. The rows are loaded at open and read from memory; every new best is committed as its
// own transaction (synchronous=FULL) by a writer thread, in order, so a report never waits on
// the disk. Destroying the table waits until everything reported is committed.
//
// Open it after the KeyValueStore has opened the file: the store sets aside a database that is
// not yet one of its own, so this table never creates the file; given a file that is not a
// store yet (or none), it keeps its rows in memory for the run and says so.
//
// Failures never reach the caller: the first failed write is logged, ends writing for the run
// (the rows stay in memory) and makes later reports return false.
// One thread only (the engine's), beside the writer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct ScoreWrite;
template <class Write>
class WriteQueue;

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

  // Keeps max(stored, score) for the player on the board. False once a write has failed.
  bool submit(std::string_view board, std::string_view player, std::string_view name, int64_t score);
  std::optional<int64_t> best(std::string_view board, std::string_view player) const;
  // The board's rows, best first (equal scores: the earlier reached first), at most `limit`.
  std::vector<ScoreEntry> top(std::string_view board, int limit) const;
  // Every board with a row, in name order.
  std::vector<std::string> boards() const;

  const std::string& filePath() const { return filePath_; }
  // Waits until every report so far is committed (or dropped after a failure).
  void drain();

 private:
  struct Row {
    std::string player;
    std::string name;
    int64_t score = 0;
    int64_t reached = 0;  // order of reaching a best, for ties
  };

  explicit ScoreTable(std::string filePath);
  bool attach(const char* path);
  bool load();
  bool commit(const ScoreWrite& write, std::string* error);
  void reportFailure();

  std::string filePath_;  // empty when in memory
  std::map<std::string, std::vector<Row>, std::less<>> boards_;
  int64_t reached_ = 0;
  sqlite3* db_ = nullptr;  // the writer's once the table is open
  sqlite3_stmt* upsert_ = nullptr;
  std::unique_ptr<WriteQueue<ScoreWrite>> writer_;  // null in memory
};

}  // namespace engine
