/*
 * Keeps the best score of each player on each board in memory and copies improvements to a table
 * in the save database. open returns a table attached to the file, or one in memory only when that
 * is not possible. attach prepares the connection and loads the rows before it starts the writer
 * thread; from then on commit uses db_ and upsert_ on that thread. submit changes boards_ and
 * queues a write, while best, top and boards read memory alone, so they never wait for the file.
 */
#include "engine/store/score_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/store/write_queue.h"

namespace engine {

// One queued score. It owns its strings because the writer thread reads them after the views given
// to submit may be gone.
struct ScoreWrite {
  uint32_t groupSize = 0;
  std::string board;
  std::string player;
  std::string name;
  int64_t score = 0;
  int64_t reached = 0;
};

namespace {

// The writer thread waits for the store's own writer: the frame never does.
constexpr int kBusyTimeoutMs = 2000;

// The primary key allows one row per board and player; the ON CONFLICT clause of kUpsert depends
// on it.
constexpr const char* kCreate = R"sql(
CREATE TABLE IF NOT EXISTS leaderboard_scores (
  board   TEXT NOT NULL,
  player  TEXT NOT NULL,
  name    TEXT NOT NULL,
  score   INTEGER NOT NULL,
  reached INTEGER NOT NULL,
  PRIMARY KEY (board, player)
) WITHOUT ROWID)sql";

// The WHERE repeats submit's rule inside the file: with 500 stored, an incoming 400 or 500 changes
// nothing, not even the name, and still counts as a successful step.
constexpr const char* kUpsert =
    "INSERT INTO leaderboard_scores (board, player, name, score, reached) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (board, player) DO UPDATE SET name = excluded.name, score = excluded.score, "
    "reached = excluded.reached WHERE excluded.score > leaderboard_scores.score";
constexpr const char* kLoad = "SELECT board, player, name, score, reached FROM leaderboard_scores";

int bindText(sqlite3_stmt* s, int index, std::string_view text) {
  // SQLITE_STATIC: the statement is stepped and reset before the text's owner can go away.
  return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The text is fetched before its length, so the byte count is that of the UTF-8 form. Using the
// count keeps any zero bytes inside the text; NULL becomes an empty string.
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
  // SQLite may give back a handle even when opening fails, so it is closed on every path. Both
  // calls accept null.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return ok;
}

}  // namespace

// Never returns null. An empty path goes straight to a memory-only table without a warning; a
// table whose attach failed is dropped for a fresh one with an empty path.
std::unique_ptr<ScoreTable> ScoreTable::open(const std::string& filePath) {
  if (!filePath.empty()) {
    auto table = std::unique_ptr<ScoreTable>(new ScoreTable(filePath));
    if (!isStoreFile(filePath)) {
      logWarning("ScoreTable: ", filePath, " is not an open save store; scores are kept in memory for this run");
    } else if (table->attach(filePath.c_str())) {
      return table;
    }
  }
  return std::unique_ptr<ScoreTable>(new ScoreTable(""));
}

ScoreTable::ScoreTable(std::string filePath) : filePath_(std::move(filePath)) {}

bool ScoreTable::attach(const char* path) {
  // Without the create flag, a file that has vanished since the check is an error rather than a
  // new, empty database.
  int code = sqlite3_open_v2(path, &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // This setting belongs to the connection, so the one made by the key-value store does not
    // apply here.
    code = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db_, kCreate, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) code = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (code == SQLITE_OK && !load()) code = sqlite3_errcode(db_);
  // The first failure skips the remaining steps and lands here. The maps are cleared as well,
  // since a load that broke off may already have added rows.
  if (code != SQLITE_OK) {
    logError("ScoreTable: cannot use ", path, ": ", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    boards_.clear();
    reached_ = 0;
    return false;
  }
  writer_ = std::make_unique<WriteQueue<ScoreWrite>>(
      [this](const ScoreWrite* first, size_t count, std::string* error) {
        // Each write commits on its own, not as one transaction for the group. A failure ends the
        // loop, and the writes before it stay in the file.
        for (size_t i = 0; i < count; ++i) {
          if (!commit(first[i], error)) return false;
        }
        return true;
      });
  writer_->startThread();
  return true;
}

// Rows are kept in the order the file gives them; top does the sorting.
bool ScoreTable::load() {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, kLoad, -1, &s, nullptr) != SQLITE_OK) return false;
  int code;
  while ((code = sqlite3_step(s)) == SQLITE_ROW) {
    Row row{columnText(s, 1), columnText(s, 2), sqlite3_column_int64(s, 3), sqlite3_column_int64(s, 4)};
    // Continues the counter across runs: with rows reached at 4 and 9, the next improvement gets
    // 10.
    reached_ = std::max(reached_, row.reached);
    boards_[columnText(s, 0)].push_back(std::move(row));
  }
  sqlite3_finalize(s);
  return code == SQLITE_DONE;
}

ScoreTable::~ScoreTable() {
  writer_.reset();  // commits what is queued and stops the thread before the connection goes
  reportFailure();
  sqlite3_finalize(upsert_);
  if (db_) sqlite3_close(db_);
}

void ScoreTable::drain() {
  if (writer_) writer_->drain();
}

void ScoreTable::reportFailure() {
  if (!writer_) return;
  if (std::optional<std::string> failure = writer_->takeFailure()) logError(*failure);
}

// On the writer thread.
bool ScoreTable::commit(const ScoreWrite& write, std::string* error) {
  int code = bindText(upsert_, 1, write.board);
  if (code == SQLITE_OK) code = bindText(upsert_, 2, write.player);
  if (code == SQLITE_OK) code = bindText(upsert_, 3, write.name);
  if (code == SQLITE_OK) code = sqlite3_bind_int64(upsert_, 4, write.score);
  if (code == SQLITE_OK) code = sqlite3_bind_int64(upsert_, 5, write.reached);
  if (code == SQLITE_OK) code = sqlite3_step(upsert_);
  if (code != SQLITE_DONE) {
    *error = concat("ScoreTable: could not save a score of ", write.score, " on board '", write.board,
                    "': ", sqlite3_errmsg(db_), "; scores are kept in memory for the rest of this run");
  }
  // Needed after a failure too, so the statement can be bound again. The texts were bound without
  // a copy, so clearing them leaves no pointer into a write that is about to go.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return code == SQLITE_DONE;
}

// Returns whether scores are still being kept as intended, not whether this one was a new best:
// true for a memory-only table, false once the writer has failed. With a best of 500, a 400 or
// another 500 changes nothing and queues nothing, while 600 replaces it.
bool ScoreTable::submit(std::string_view board, std::string_view player, std::string_view name, int64_t score) {
  auto at = boards_.find(board);
  if (at == boards_.end()) at = boards_.emplace(std::string(board), std::vector<Row>{}).first;
  std::vector<Row>& rows = at->second;
  auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.player == player; });
  if (row == rows.end()) {
    // The zero is only a placeholder. The comparison below is for existing rows, so a first score
    // of 0 or -5 is accepted. push_back may move the rows, so the iterator is taken again.
    rows.push_back(Row{std::string(player), "", 0, 0});
    row = rows.end() - 1;
  } else if (score <= row->score) {
    return !writer_ || !writer_->failed();
  }
  row->name = name;
  row->score = score;
  row->reached = ++reached_;
  if (!writer_) return true;
  writer_->submit(1, [&](ScoreWrite& write, size_t) {
    write.board = board;
    write.player = player;
    write.name = name;
    write.score = score;
    write.reached = reached_;
  });
  reportFailure();
  return !writer_->failed();
}

// Nothing is returned for an unknown board or player, which keeps that case apart from a best of
// 0.
std::optional<int64_t> ScoreTable::best(std::string_view board, std::string_view player) const {
  auto at = boards_.find(board);
  if (at == boards_.end()) return std::nullopt;
  for (const Row& r : at->second) {
    if (r.player == player) return r.score;
  }
  return std::nullopt;
}

std::vector<ScoreEntry> ScoreTable::top(std::string_view board, int limit) const {
  std::vector<ScoreEntry> entries;
  auto at = boards_.find(board);
  if (at == boards_.end() || limit <= 0) return entries;
  // Sorts pointers so that no row is copied before the limit is applied. They stay valid because
  // boards_ does not change during the call.
  std::vector<const Row*> rows;
  for (const Row& r : at->second) rows.push_back(&r);
  std::sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) {
    // Equal scores go to whoever got there first: 300 reached at 4 ranks above 300 reached at 7.
    // The player id settles what is left, so the order does not vary between calls.
    if (a->score != b->score) return a->score > b->score;
    if (a->reached != b->reached) return a->reached < b->reached;
    return a->player < b->player;
  });
  for (const Row* r : rows) {
    if (static_cast<int>(entries.size()) == limit) break;
    entries.push_back(ScoreEntry{r->player, r->name, r->score});
  }
  return entries;
}

std::vector<std::string> ScoreTable::boards() const {
  std::vector<std::string> names;
  for (const auto& [name, rows] : boards_) {
    if (!rows.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace engine
