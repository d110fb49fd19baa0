// Opening a store: telling damage from a file that only cannot be written now, recovering what a
// damaged file still holds, and falling back to read-only.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/damaged_file.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_sql.h"
#include "engine/store/store_writer.h"

namespace engine {

using namespace store_sql;

enum class Trouble {
  Damaged,     // the bytes are not a store of ours: set the file aside
  Unwritable,  // the file may be fine but cannot be written now: read it, leave it alone
  Newer,       // a later build's store: read it, never touch it
};

struct KeyValueStore::OpenFailure {
  Trouble kind;
  std::string reason;
};

namespace {

namespace fs = std::filesystem;

// Only these codes say something about the bytes; every other failure (I/O, full disk,
// read-only, locks, permissions, memory) is about the device or another process.
Trouble classify(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Trouble::Damaged;
    default:
      return Trouble::Unwritable;
  }
}

// SQLite's reports span lines; a log line must not.
std::string oneLine(std::string text) {
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "; ");
  return text;
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

bool anyStoreFileExists(const std::string& filePath) {
  return exists(filePath) || exists(filePath + "-wal") || exists(filePath + "-journal");
}

// A file: URI that opens the path as it is, with the query appended.
std::string fileUri(const std::string& path, std::string_view query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

using Rows = std::map<std::string, StoredValue>;

// Every row of a damaged store that can still be read. A scan stops at the first bad page, so
// the table is read from both ends.
Rows salvageRows(const std::string& path) {
  Rows rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  for (const char* order : {" ORDER BY key", " ORDER BY key DESC"}) {
    std::string sql = std::string(kSelectAll) + order;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) break;
    Statement select(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
      if (auto row = readRow(raw)) rows.emplace(std::move(row->first), row->second);
    }
  }
  sqlite3_close(db);
  return rows;
}

}  // namespace

std::optional<std::pair<std::string, StoredValue>> store_sql::readRow(sqlite3_stmt* select) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  if (!text) return std::nullopt;
  std::string key(text, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
  int type = sqlite3_column_int(select, 1);
  int storage = sqlite3_column_type(select, 2);
  if (type == kTypeInt && storage == SQLITE_INTEGER) {
    sqlite3_int64 value = sqlite3_column_int64(select, 2);
    if (value >= INT32_MIN && value <= INT32_MAX) {
      return std::pair{std::move(key), StoredValue(static_cast<int>(value))};
    }
  } else if (type == kTypeFloat && storage == SQLITE_FLOAT) {
    return std::pair{std::move(key), StoredValue(static_cast<float>(sqlite3_column_double(select, 2)))};
  }
  return std::nullopt;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& filePath) {
  auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(filePath));
  std::error_code ec;
  fs::path parent = fs::path(filePath).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    store->fallBack(concat("cannot create folder ", parent.string(), ": ", ec.message()));
    return store;
  }

  std::optional<OpenFailure> failure = store->attach();
  if (failure && failure->kind == Trouble::Damaged && exists(filePath + "-wal")) {
    failure = store->retryWithoutWal();
  }
  if (!failure) {
    store->writer_->startThread();
    return store;
  }
  if (failure->kind != Trouble::Damaged || !anyStoreFileExists(filePath)) {
    store->fallBack(failure->reason);
    return store;
  }

  std::string moveError;
  std::optional<std::string> movedTo = moveDamagedFileAside(filePath, &moveError);
  if (!movedTo) {
    store->fallBack(concat(failure->reason, "; ", moveError));
    return store;
  }
  Rows rows = salvageRows(*movedTo);
  std::optional<OpenFailure> fresh = store->attach();
  Batch restore = store->batch();
  for (auto& [key, value] : rows) {
    if (const int* i = std::get_if<int>(&value)) restore.setInt(key, *i);
    else restore.setFloat(key, std::get<float>(value));
  }
  if (fresh) {
    store->fallBack(concat(*movedTo, " could not be replaced: ", fresh->reason));
    restore.commit();  // in memory only
    return store;
  }
  // Committed before the writer starts: a failure shows here.
  restore.commit();
  bool restored = !store->savingFailed();
  store->writer_->startThread();
  logWarning("KeyValueStore: ", filePath, " is damaged (", failure->reason, "); moved it to ",
             *movedTo, " and started a new store with the ", rows.size(),
             " keys that could still be read", restored ? "" : " (not saved)");
  return store;
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::retryWithoutWal() {
  std::string error;
  std::optional<std::string> base = moveWalAside(filePath_, &error);
  if (!base) return OpenFailure{Trouble::Unwritable, error};
  std::optional<OpenFailure> failure = attach();
  if (!failure) {
    logWarning("KeyValueStore: ", filePath_, " opens without the -wal beside it, which does not "
               "belong to it; set that aside as ", *base, "-wal");
    return std::nullopt;
  }
  if (!restoreWal(filePath_, *base, &error)) return OpenFailure{Trouble::Unwritable, error};
  return failure;
}

void KeyValueStore::fallBack(std::string_view why) {
  savingFailed_ = true;
  if (!anyStoreFileExists(filePath_)) {
    logError("KeyValueStore: cannot use ", filePath_, ": ", why,
             "; progress is kept in memory for this run only");
    return;
  }
  std::optional<OpenFailure> readFailure = loadReadOnly();
  if (readFailure) {
    logError("KeyValueStore: cannot use ", filePath_, ": ", why, "; cannot read it either (",
             readFailure->reason, "); progress is kept in memory for this run only");
  } else {
    logError("KeyValueStore: cannot write ", filePath_, ": ", why, "; loaded ", values_.size(),
             " keys read-only and left the file as it is; progress is kept in memory for this "
             "run only");
  }
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::openChecked(const std::string& name,
                                                                     int flags, bool readOnly,
                                                                     bool* isEmpty) {
  auto fail = [&](int code, std::string_view what) {
    OpenFailure failure{classify(code), concat(what, ": ", describe(db_, code))};
    close();
    return failure;
  };
  int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (db_) sqlite3_extended_result_codes(db_, 1);
  if (code != SQLITE_OK) return fail(code, "open");
  // Closing would otherwise copy the -wal into the file before it has passed the checks: a
  // -wal that does not belong to the file would then damage it for good.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
    close();
    return OpenFailure{Trouble::Unwritable, "the file is read-only"};
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // The first statement reads the header: a file that is not a database fails here. A store
  // is a few kilobytes: the full check costs well under a millisecond.
  std::string verdict;
  if ((code = queryFirst(db_, "PRAGMA integrity_check(5)", &verdict)) != SQLITE_OK) {
    return fail(code, "integrity check");
  }
  if (verdict != "ok") {
    close();
    return OpenFailure{Trouble::Damaged, concat("integrity check failed: ", oneLine(verdict))};
  }
  if (std::optional<OpenFailure> failure = checkSchema(readOnly, isEmpty)) {
    close();
    return failure;
  }
  return std::nullopt;
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::checkSchema(bool readOnly, bool* isEmpty) {
  std::string applicationId;
  std::string version;
  std::string objectCount;
  std::string columns;
  int code = queryFirst(db_, "PRAGMA application_id", &applicationId);
  if (code == SQLITE_OK) code = queryFirst(db_, "PRAGMA user_version", &version);
  if (code == SQLITE_OK) code = queryFirst(db_, "SELECT count(*) FROM sqlite_schema", &objectCount);
  if (code == SQLITE_OK) {
    code = queryFirst(db_,
                      "SELECT group_concat(name, ',') FROM "
                      "(SELECT name FROM pragma_table_info('entries') ORDER BY cid)",
                      &columns);
  }
  if (code != SQLITE_OK) {
    return OpenFailure{classify(code), concat("read schema: ", describe(db_, code))};
  }
  *isEmpty = objectCount == "0" && applicationId == "0" && version == "0";
  if (*isEmpty) return std::nullopt;
  if (applicationId != std::to_string(kApplicationId)) {
    return OpenFailure{Trouble::Damaged, concat("not a store (application id ", applicationId, ")")};
  }
  if (columns.empty()) return OpenFailure{Trouble::Damaged, "the store has no table of entries"};
  long long number = std::atoll(version.c_str());
  if (number > kSchemaVersion) {
    if (readOnly) return std::nullopt;  // read what this build understands of it
    return OpenFailure{Trouble::Newer,
                       concat("store version ", version, " is newer than this build's (",
                              kSchemaVersion, ")")};
  }
  if (version != std::to_string(kSchemaVersion)) {
    return OpenFailure{Trouble::Damaged, concat("unknown store version ", version)};
  }
  if (columns != "key,type,value" && !readOnly) {
    return OpenFailure{Trouble::Unwritable,
                       concat("the table of entries has other columns (", columns, ")")};
  }
  return std::nullopt;
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::attach() {
  auto fail = [&](int code, std::string_view what) {
    OpenFailure failure{classify(code), concat(what, ": ", describe(db_, code))};
    close();
    return failure;
  };
  bool isEmpty = false;
  if (std::optional<OpenFailure> failure =
          openChecked(filePath_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, &isEmpty)) {
    return failure;
  }
  std::string mode;
  int code = queryFirst(db_, "PRAGMA journal_mode = WAL", &mode);
  if (code != SQLITE_OK) return fail(code, "set journal mode");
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
  std::optional<OpenFailure> failure = load();
  if (!failure) failure = trialWrite();
  if (failure) {
    close();
    return failure;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::nullopt;
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::trialWrite() {
  int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) {
    code = step(StoreWrite{StoreWrite::Kind::Set, 1, "\x01trial write", StoredValue(0)});
    code = code == SQLITE_DONE ? SQLITE_OK : code;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) return std::nullopt;
  return OpenFailure{Trouble::Unwritable, concat("a trial write failed: ", describe(db_, code))};
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::loadReadOnly() {
  bool isEmpty = false;
  std::optional<OpenFailure> failure = openChecked(filePath_, SQLITE_OPEN_READONLY, true, &isEmpty);
  if (!failure && !isEmpty) failure = load();
  close();
  if (!failure) return std::nullopt;
  // Without a writable folder even a reader may need to create the -shm; an immutable open
  // reads the main file alone.
  std::optional<OpenFailure> last =
      openChecked(fileUri(filePath_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, true,
                  &isEmpty);
  if (!last && !isEmpty) last = load();
  close();
  if (!last) return std::nullopt;
  return OpenFailure{failure->kind, concat(failure->reason, "; ", last->reason)};
}

std::optional<KeyValueStore::OpenFailure> KeyValueStore::load() {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db_, kSelectAll, -1, &raw, nullptr);
  Statement select(raw);
  if (code != SQLITE_OK) return OpenFailure{classify(code), concat("read: ", describe(db_, code))};

  values_.clear();
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    if (auto row = readRow(raw)) {
      values_.insert_or_assign(std::move(row->first), row->second);
      continue;
    }
    // The schema's check makes this unreachable for rows we wrote; leave the row in the file.
    logWarning("KeyValueStore: ", filePath_, ": skipped a row of type ", sqlite3_column_int(raw, 1),
               " and storage class ", sqlite3_column_type(raw, 2));
  }
  if (code != SQLITE_DONE) {
    values_.clear();
    return OpenFailure{classify(code), concat("read: ", describe(db_, code))};
  }
  return std::nullopt;
}

}  // namespace engine
