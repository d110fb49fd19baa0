#pragma once
// SQL and helpers shared by the store's opening and writing code (internal to engine/store).
#include <sqlite3.h>

#include <memory>
#include <string>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/store/key_value_store.h"

namespace engine::store_sql {

// Marks a database as a store of ours, so another program's database is not taken for one.
constexpr int kApplicationId = 0x52445354;  // "RDST"
constexpr int kSchemaVersion = 1;

// How long a write waits for another connection's lock before failing. Only a second process
// (a backup tool, a debugger) can hold one; a short wait keeps a frame from stalling.
constexpr int kBusyTimeoutMs = 100;

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

// `value` has no declared type, so SQLite keeps each value in the class it was bound with:
// INTEGER for ints, REAL (the float widened to double, exact) for floats.
constexpr const char* kCreateTable = R"sql(
CREATE TABLE entries (
  key   TEXT PRIMARY KEY NOT NULL,
  type  INTEGER NOT NULL,
  value NOT NULL,
  CHECK ((type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
      OR (type = 1 AND typeof(value) = 'real'))
) WITHOUT ROWID)sql";

constexpr const char* kUpsert =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM entries";
constexpr const char* kSelectAll = "SELECT key, type, value FROM entries";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string describe(sqlite3* db, int code);

// Runs a statement and keeps the first column of its first row, as text. Statements that
// return nothing leave `first` empty.
int queryFirst(sqlite3* db, const char* sql, std::string* first);

inline int bindKey(sqlite3_stmt* statement, std::string_view key) {
  // SQLITE_STATIC: the statement is stepped and reset before the key's owner can go away.
  return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The row a select of kSelectAll stands on, or nothing when it is not a value we write.
std::optional<std::pair<std::string, StoredValue>> readRow(sqlite3_stmt* select);

}  // namespace engine::store_sql
