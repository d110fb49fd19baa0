#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/damaged_file.h"

namespace engine {

struct KeyValueStore::OpenFailure {
  bool damaged;  // false: the file may be fine but cannot be used now (locked, disk full, ...)
  std::string reason;
};

namespace {

namespace fs = std::filesystem;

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

// Codes that say the file could not be used right now, not that it is damaged.
bool isTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

std::string describe(sqlite3* db, int code) {
  return concat(sqlite3_errmsg(db), " (", sqlite3_errstr(code), ", code ", code, ")");
}

// Runs a statement and keeps the first column of its first row, as text. Statements that
// return nothing leave `first` empty.
int queryFirst(sqlite3* db, const char* sql, std::string* first) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) return code;
  first->clear();
  bool firstRow = true;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    if (firstRow) {
      const unsigned char* text = sqlite3_column_text(raw, 0);
      if (text) first->assign(reinterpret_cast<const char*>(text));
      firstRow = false;
    }
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

int bindKey(sqlite3_stmt* statement, std::string_view key) {
  // SQLITE_STATIC: the statement is stepped and reset before the key's owner can go away.
  return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// SQLite's reports span lines; a log line must not.
std::string oneLine(std::string text) {
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "; ");
  return text;
}

bool anyStoreFileExists(const std::string& filePath) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-journal"}) {
    if (fs::symlink_status(filePath + suffix, ec).type() != fs::file_type::not_found) return true;
  }
  return false;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : filePath_(std::move(filePath)) {}

KeyValueStore::~KeyValueStore() { close(); }

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(""));
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& filePath) {
  auto inMemory = [&](std::string_view why) {
    logError("KeyValueStore: cannot use ", filePath, ": ", why,
             "; values are kept in memory for this run only");
    return openInMemory();
  };

  std::error_code ec;
  fs::path parent = fs::path(filePath).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) return inMemory(concat("cannot create folder ", parent.string(), ": ", ec.message()));

  auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(filePath));
  std::optional<OpenFailure> failure = store->attach();
  if (!failure) return store;
  if (!failure->damaged || !anyStoreFileExists(filePath)) return inMemory(failure->reason);

  std::string moveError;
  std::optional<std::string> movedTo = moveDamagedFileAside(filePath, &moveError);
  if (!movedTo) return inMemory(concat(failure->reason, "; ", moveError));
  logWarning("KeyValueStore: ", filePath, " is damaged (", failure->reason, "); moved it to ",
             *movedTo, " and started an empty store");

  failure = store->attach();
  if (failure) return inMemory(concat("fresh store: ", failure->reason));
  return store;
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::attach() {
  auto fail = [&](int code, std::string_view what) {
    OpenFailure failure{!isTransient(code), concat(what, ": ", describe(db_, code))};
    close();
    return failure;
  };

  int code = sqlite3_open_v2(filePath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
  if (db_) sqlite3_extended_result_codes(db_, 1);
  if (code != SQLITE_OK) return fail(code, "open");
  if (sqlite3_db_readonly(db_, "main") == 1) {
    close();
    return OpenFailure{true, "the file is read-only"};
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Checks only read, so a file that fails them is set aside with the bytes it had. The first
  // statement reads the header: a file that is not a database fails here. A store is a few
  // kilobytes: the full check costs well under a millisecond.
  std::string verdict;
  if ((code = queryFirst(db_, "PRAGMA integrity_check(5)", &verdict)) != SQLITE_OK) {
    return fail(code, "integrity check");
  }
  if (verdict != "ok") {
    close();
    return OpenFailure{true, concat("integrity check failed: ", oneLine(verdict))};
  }
  bool isEmpty = false;
  if (std::optional<OpenFailure> failure = checkSchema(&isEmpty)) {
    close();
    return failure;
  }

  std::string mode;
  if ((code = queryFirst(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) {
    return fail(code, "set journal mode");
  }
  if (mode != "wal") {
    // Still durable with FULL sync through a rollback journal, only slower.
    logWarning("KeyValueStore: ", filePath_, " stays in journal mode '", mode, "'");
  }
  std::string ignored;
  if ((code = queryFirst(db_, "PRAGMA synchronous = FULL", &ignored)) != SQLITE_OK) {
    return fail(code, "set synchronous mode");
  }
  if (isEmpty) {
    // A new file (or an empty database): make it a store in one transaction.
    std::string create = concat("BEGIN IMMEDIATE;", kCreateTable, ";PRAGMA application_id = ",
                                kApplicationId, ";PRAGMA user_version = ", kSchemaVersion,
                                ";COMMIT;");
    if ((code = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return fail(code, "create schema");  // closing rolls the transaction back
    }
  }

  if ((code = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_,
                                 nullptr)) != SQLITE_OK ||
      (code = sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                                 nullptr)) != SQLITE_OK ||
      (code = sqlite3_prepare_v3(db_, kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_,
                                 nullptr)) != SQLITE_OK) {
    return fail(code, "prepare statements");
  }
  if (std::optional<OpenFailure> failure = load()) {
    close();
    return failure;
  }
  return std::nullopt;
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::checkSchema(bool* isEmpty) {
  std::string applicationId;
  std::string version;
  std::string objectCount;
  int code = queryFirst(db_, "PRAGMA application_id", &applicationId);
  if (code == SQLITE_OK) code = queryFirst(db_, "PRAGMA user_version", &version);
  if (code == SQLITE_OK) code = queryFirst(db_, "SELECT count(*) FROM sqlite_schema", &objectCount);
  if (code != SQLITE_OK) {
    return OpenFailure{!isTransient(code), concat("read schema: ", describe(db_, code))};
  }
  *isEmpty = objectCount == "0" && applicationId == "0" && version == "0";
  if (*isEmpty) return std::nullopt;
  if (applicationId != std::to_string(kApplicationId)) {
    return OpenFailure{true, concat("not a store (application id ", applicationId, ")")};
  }
  if (version != std::to_string(kSchemaVersion)) {
    return OpenFailure{true, concat("unknown store version ", version)};
  }
  return std::nullopt;  // a missing table or column shows when the statements are prepared
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::load() {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db_, kSelectAll, -1, &raw, nullptr);
  Statement select(raw);
  if (code != SQLITE_OK) return OpenFailure{!isTransient(code), concat("read: ", describe(db_, code))};

  values_.clear();
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    std::string key = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(raw, 0)))
                           : std::string();
    int type = sqlite3_column_int(raw, 1);
    int storage = sqlite3_column_type(raw, 2);
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
      sqlite3_int64 value = sqlite3_column_int64(raw, 2);
      if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
        values_.insert_or_assign(std::move(key), static_cast<int>(value));
        continue;
      }
    } else if (type == kTypeFloat && storage == SQLITE_FLOAT) {
      values_.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(raw, 2)));
      continue;
    }
    // The schema's check makes this unreachable for rows we wrote; leave the row in the file.
    logWarning("KeyValueStore: ", filePath_, ": skipped key '", key, "' with a value of type ",
               type, " and storage class ", storage);
  }
  if (code != SQLITE_DONE) {
    values_.clear();
    return OpenFailure{!isTransient(code), concat("read: ", describe(db_, code))};
  }
  return std::nullopt;
}

void KeyValueStore::close() {
  for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) {
    // The last connection to close checkpoints the WAL and removes it.
    if (sqlite3_close(db_) != SQLITE_OK) {
      logError("KeyValueStore: closing ", filePath_, ": ", sqlite3_errmsg(db_));
      sqlite3_close_v2(db_);
    }
    db_ = nullptr;
  }
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : defaultValue;
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&found->second);
  return value ? *value : defaultValue;
}

bool KeyValueStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<StoredValue> KeyValueStore::find(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void KeyValueStore::setInt(std::string_view key, int value) { saveValue(key, value); }

void KeyValueStore::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    logError("KeyValueStore: refused to store NaN for key '", key, "'; the previous value is kept");
    return;
  }
  saveValue(key, value);
}

void KeyValueStore::remember(std::string_view key, StoredValue value) {
  auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

void KeyValueStore::saveValue(std::string_view key, StoredValue value) {
  remember(key, value);
  if (!db_) return;
  int code = bindKey(upsert_, key);
  if (const int* intValue = std::get_if<int>(&value)) {
    if (code == SQLITE_OK) code = sqlite3_bind_int(upsert_, 2, kTypeInt);
    if (code == SQLITE_OK) code = sqlite3_bind_int(upsert_, 3, *intValue);
  } else {
    if (code == SQLITE_OK) code = sqlite3_bind_int(upsert_, 2, kTypeFloat);
    if (code == SQLITE_OK) code = sqlite3_bind_double(upsert_, 3, std::get<float>(value));
  }
  commit(upsert_, code, concat("key '", key, "'"));
}

void KeyValueStore::deleteKey(std::string_view key) {
  auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
  if (!db_) return;
  commit(delete_, bindKey(delete_, key), concat("the deletion of key '", key, "'"));
}

void KeyValueStore::deleteAll() {
  values_.clear();
  if (!db_) return;
  commit(deleteAll_, SQLITE_OK, "the deletion of all keys");
}

void KeyValueStore::commit(sqlite3_stmt* statement, int bindResult, std::string_view what) {
  // Autocommit: the statement is its own transaction, synced to the device before step returns.
  int code = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (code != SQLITE_DONE) {
    logError("KeyValueStore: could not save ", what, " to ", filePath_, ": ", describe(db_, code),
             "; the change holds in memory for this run only");
  } else if (committed_) {
    committed_();
  }
}

void KeyValueStore::flush() {
  if (!db_) return;
  int code = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code != SQLITE_OK) {
    logError("KeyValueStore: checkpoint of ", filePath_, " failed: ", describe(db_, code));
  }
}

}  // namespace engine
