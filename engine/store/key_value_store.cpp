#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/store/store_sql.h"

namespace engine {

using namespace store_sql;

std::string store_sql::describe(sqlite3* db, int code) {
  return concat(sqlite3_errmsg(db), " (", sqlite3_errstr(code), ", code ", code, ")");
}

int store_sql::queryFirst(sqlite3* db, const char* sql, std::string* first) {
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

KeyValueStore::KeyValueStore(std::string filePath) : filePath_(std::move(filePath)) {}

KeyValueStore::~KeyValueStore() { close(); }

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(""));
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

int KeyValueStore::step(const Change& change) {
  sqlite3_stmt* statement = change.value ? upsert_ : delete_;
  int code = bindKey(statement, change.key);
  if (change.value) {
    if (const int* intValue = std::get_if<int>(&*change.value)) {
      if (code == SQLITE_OK) code = sqlite3_bind_int(statement, 2, kTypeInt);
      if (code == SQLITE_OK) code = sqlite3_bind_int(statement, 3, *intValue);
    } else {
      if (code == SQLITE_OK) code = sqlite3_bind_int(statement, 2, kTypeFloat);
      if (code == SQLITE_OK) code = sqlite3_bind_double(statement, 3, std::get<float>(*change.value));
    }
  }
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code;
}

void KeyValueStore::saveValue(std::string_view key, StoredValue value) {
  remember(key, value);
  if (!db_) return;
  int code = step(Change{std::string(key), value});
  commit(nullptr, code, code == SQLITE_DONE ? std::string() : concat("key '", key, "'"));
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
  int code = bindResult;
  if (statement) {
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  if (code != SQLITE_DONE) {
    savingFailed_ = true;
    logError("KeyValueStore: could not save ", what, " to ", filePath_, ": ", describe(db_, code),
             "; the change holds in memory for this run only");
  } else if (committed_) {
    committed_();
  }
}

KeyValueStore::Batch KeyValueStore::batch() { return Batch(*this); }

bool KeyValueStore::commitBatch(std::vector<Change>& changes) {
  bool saved = true;
  if (db_ && !changes.empty()) {
    int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; code == SQLITE_OK && i < changes.size(); ++i) {
      code = step(changes[i]);
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
      std::string why = describe(db_, code);
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      savingFailed_ = true;
      logError("KeyValueStore: could not save a batch of ", changes.size(), " changes to ",
               filePath_, ": ", why, "; none of them was made");
      saved = false;
    }
  }
  if (saved && db_ && !changes.empty() && committed_) committed_();
  if (saved) {
    for (Change& change : changes) {
      if (change.value) {
        remember(change.key, *change.value);
      } else if (auto found = values_.find(change.key); found != values_.end()) {
        values_.erase(found);
      }
    }
  }
  changes.clear();
  return saved;
}

KeyValueStore::Batch& KeyValueStore::Batch::setInt(std::string_view key, int value) {
  changes_.push_back(Change{std::string(key), StoredValue(value)});
  return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    logError("KeyValueStore: refused to store NaN for key '", key, "'; the previous value is kept");
    return *this;
  }
  changes_.push_back(Change{std::string(key), StoredValue(value)});
  return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::deleteKey(std::string_view key) {
  changes_.push_back(Change{std::string(key), std::nullopt});
  return *this;
}

bool KeyValueStore::Batch::commit() { return store_->commitBatch(changes_); }

void KeyValueStore::flush() {
  if (!db_) return;
  int code = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code != SQLITE_OK) {
    logError("KeyValueStore: checkpoint of ", filePath_, " failed: ", describe(db_, code));
  }
}

}  // namespace engine
