#include "engine/store/score_table.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreate = R"sql(
CREATE TABLE IF NOT EXISTS leaderboard_scores (
  board   TEXT NOT NULL,
  player  TEXT NOT NULL,
  name    TEXT NOT NULL,
  score   INTEGER NOT NULL,
  reached INTEGER NOT NULL,
  PRIMARY KEY (board, player)
) WITHOUT ROWID)sql";

constexpr const char* kUpsert =
    "INSERT INTO leaderboard_scores (board, player, name, score, reached) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (board, player) DO UPDATE SET name = excluded.name, score = excluded.score, "
    "reached = excluded.reached WHERE excluded.score > leaderboard_scores.score";
constexpr const char* kBest = "SELECT score FROM leaderboard_scores WHERE board = ?1 AND player = ?2";
constexpr const char* kTop =
    "SELECT player, name, score FROM leaderboard_scores WHERE board = ?1 "
    "ORDER BY score DESC, reached ASC, player ASC LIMIT ?2";
constexpr const char* kLastReached = "SELECT coalesce(max(reached), 0) FROM leaderboard_scores";

int bindText(sqlite3_stmt* s, int index, std::string_view text) {
  // SQLITE_STATIC: every statement is stepped and reset before the text's owner can go away.
  return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* s, int column) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// The save file exists and is already a database with an application id (a store of ours).
bool isStoreFile(const std::string& filePath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(filePath, ec)) return false;
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* s = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &s, nullptr) == SQLITE_OK &&
       sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) != 0;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return ok;
}

}  // namespace

std::unique_ptr<ScoreTable> ScoreTable::open(const std::string& filePath) {
  if (!filePath.empty()) {
    auto table = std::unique_ptr<ScoreTable>(new ScoreTable(filePath));
    if (!isStoreFile(filePath)) {
      logWarning("ScoreTable: ", filePath, " is not an open save store; scores are kept in memory for this run");
    } else if (table->attach(filePath.c_str())) {
      return table;
    }
  }
  auto table = std::unique_ptr<ScoreTable>(new ScoreTable(""));
  if (!table->attach(":memory:")) logError("ScoreTable: cannot open a table in memory");
  return table;
}

bool ScoreTable::attach(const char* path) {
  int code = sqlite3_open_v2(path, &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    code = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db_, kCreate, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) code = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (code == SQLITE_OK) code = sqlite3_prepare_v3(db_, kBest, -1, SQLITE_PREPARE_PERSISTENT, &best_, nullptr);
  if (code == SQLITE_OK) code = sqlite3_prepare_v3(db_, kTop, -1, SQLITE_PREPARE_PERSISTENT, &top_, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    code = sqlite3_prepare_v2(db_, kLastReached, -1, &s, nullptr);
    if (code == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) reached_ = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  if (code != SQLITE_OK) {
    logError("ScoreTable: cannot use ", path, ": ", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    for (sqlite3_stmt** s : {&upsert_, &best_, &top_}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

ScoreTable::~ScoreTable() {
  for (sqlite3_stmt* s : {upsert_, best_, top_}) sqlite3_finalize(s);
  if (db_) sqlite3_close(db_);
}

bool ScoreTable::submit(std::string_view board, std::string_view player, std::string_view name, int64_t score) {
  if (!db_) return false;
  int code = bindText(upsert_, 1, board);
  if (code == SQLITE_OK) code = bindText(upsert_, 2, player);
  if (code == SQLITE_OK) code = bindText(upsert_, 3, name);
  if (code == SQLITE_OK) code = sqlite3_bind_int64(upsert_, 4, score);
  if (code == SQLITE_OK) code = sqlite3_bind_int64(upsert_, 5, reached_ + 1);
  if (code == SQLITE_OK) code = sqlite3_step(upsert_);
  bool changed = code == SQLITE_DONE && sqlite3_changes(db_) > 0;
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (code != SQLITE_DONE) {
    logError("ScoreTable: could not save a score of ", score, " on board '", board, "': ", sqlite3_errmsg(db_));
    return false;
  }
  if (changed) ++reached_;
  return true;
}

std::optional<int64_t> ScoreTable::best(std::string_view board, std::string_view player) const {
  if (!db_) return std::nullopt;
  std::optional<int64_t> result;
  if (bindText(best_, 1, board) == SQLITE_OK && bindText(best_, 2, player) == SQLITE_OK &&
      sqlite3_step(best_) == SQLITE_ROW) {
    result = sqlite3_column_int64(best_, 0);
  }
  sqlite3_reset(best_);
  sqlite3_clear_bindings(best_);
  return result;
}

std::vector<ScoreEntry> ScoreTable::top(std::string_view board, int limit) const {
  std::vector<ScoreEntry> rows;
  if (!db_ || limit <= 0) return rows;
  if (bindText(top_, 1, board) == SQLITE_OK && sqlite3_bind_int(top_, 2, limit) == SQLITE_OK) {
    while (sqlite3_step(top_) == SQLITE_ROW) {
      rows.push_back(ScoreEntry{columnText(top_, 0), columnText(top_, 1), sqlite3_column_int64(top_, 2)});
    }
  }
  sqlite3_reset(top_);
  sqlite3_clear_bindings(top_);
  return rows;
}

}  // namespace engine

namespace engine {

std::vector<std::string> ScoreTable::boards() const {
  std::vector<std::string> names;
  sqlite3_stmt* s = nullptr;
  if (db_ && sqlite3_prepare_v2(db_, "SELECT DISTINCT board FROM leaderboard_scores ORDER BY board", -1, &s,
                                nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) names.push_back(columnText(s, 0));
  }
  sqlite3_finalize(s);
  return names;
}

}  // namespace engine
