/*
 * Answers reads from a map in memory and passes changes to a writer, which calls back into
 * commitGroup to run them as SQL. A change updates values_, is submitted to the writer if the
 * store is persistent, and ends with reportFailure, so a writer's error is logged on the caller's
 * thread. Without a connection, or once the writer has failed, only the map changes. The writer
 * uses db_ and the prepared statements, so flush, the destructor and setCommitListener drain it
 * before they touch what it shares.
 */
#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/store/store_sql.h"
#include "engine/store/store_writer.h"

namespace engine {

using namespace store_sql;

// sqlite3_errmsg tells of the connection's latest call, so this must run before anything else uses
// db.
std::string store_sql::describe(sqlite3* db, int code) {
  return concat(sqlite3_errmsg(db), " (", sqlite3_errstr(code), ", code ", code, ")");
}

// Runs sql to its end and returns SQLITE_OK if that succeeded. *first gets column 0 of the first
// row, or stays empty when there is no row or the value is NULL; if the statement does not
// prepare, *first is untouched.
int store_sql::queryFirst(sqlite3* db, const char* sql, std::string* first) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) return code;
  first->clear();
  bool firstRow = true;
  // Later rows are stepped through as well, because an error may come only after the first one.
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    if (firstRow) {
      const unsigned char* text = sqlite3_column_text(raw, 0);
      if (text) first->assign(reinterpret_cast<const char*>(text));
      firstRow = false;
    }
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

KeyValueStore::KeyValueStore(std::string filePath)
    : filePath_(std::move(filePath)),
      writer_(std::make_unique<StoreWriter>(
          [this](const StoreWrite* first, size_t count, std::string* error) {
            return commitGroup(first, count, error);
          })) {}

// The order matters: draining lets the last writes fail or finish, reportFailure still needs the
// writer to exist, and only then may the writer and the connection go.
KeyValueStore::~KeyValueStore() {
  writer_->drain();
  reportFailure();
  writer_.reset();  // stops the thread before the connection goes
  close();
}

// With db_ null, isPersistent() is false and every change stops after the map.
std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(""));
}

void KeyValueStore::close() {
  // Statements go first because sqlite3_close refuses while one is open. Finalizing null does
  // nothing, so this also works on a store that was only partly opened or is already closed.
  for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) {
    // The last connection to close checkpoints the WAL and removes it.
    if (sqlite3_close(db_) != SQLITE_OK) {
      logError("KeyValueStore: closing ", filePath_, ": ", sqlite3_errmsg(db_));
      // Takes the handle even with statements left over; SQLite frees it when the last of them is
      // finalized.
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

// Looks the key up as a view first, so replacing a value builds no std::string; only a new key
// does.
void KeyValueStore::remember(std::string_view key, StoredValue value) {
  auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

int KeyValueStore::step(const StoreWrite& write) {
  sqlite3_stmt* statement = write.kind == StoreWrite::Kind::Set      ? upsert_
                            : write.kind == StoreWrite::Kind::Delete ? delete_
                                                                     : deleteAll_;
  int code = write.kind == StoreWrite::Kind::DeleteAll ? SQLITE_OK : bindKey(statement, write.key);
  // The type goes into the row beside the value, so an int 2 and a float 2 stay distinct.
  if (write.kind == StoreWrite::Kind::Set) {
    if (const int* intValue = std::get_if<int>(&write.value)) {
      if (code == SQLITE_OK) code = sqlite3_bind_int(statement, 2, kTypeInt);
      if (code == SQLITE_OK) code = sqlite3_bind_int(statement, 3, *intValue);
    } else {
      if (code == SQLITE_OK) code = sqlite3_bind_int(statement, 2, kTypeFloat);
      // Widening to double is exact: 0.1f is bound as about 0.10000000149, the float's own value,
      // not as 0.1.
      if (code == SQLITE_OK) code = sqlite3_bind_double(statement, 3, std::get<float>(write.value));
    }
  }
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  // Runs after a failure too: SQLite rejects binding to a statement that was stepped and not
  // reset, so the next write would fail. The result was saved in code before this.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code;
}

bool KeyValueStore::commitGroup(const StoreWrite* first, size_t count, std::string* error) {
  int code = SQLITE_OK;
  if (count == 1) {
    // Autocommit: the statement is its own transaction, synced to the device before step returns.
    code = step(*first);
    if (code == SQLITE_DONE) code = SQLITE_OK;
  } else {
    // Takes the write lock at the start, so a lock held elsewhere shows before any change is made.
    // For three writes this runs BEGIN, three steps and COMMIT; if the second step fails, the loop
    // ends, COMMIT is skipped and the rollback below undoes the first.
    code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; code == SQLITE_OK && i < count; ++i) {
      code = step(first[i]);
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) {
    // Called once for the group, after its commit, not once for each write in it.
    if (committed_) committed_();
    return true;
  }
  // Taken before the ROLLBACK, which would replace the connection's error message.
  std::string why = describe(db_, code);
  // After some errors, such as a full disk, SQLite may have rolled back by itself. Autocommit is
  // then on again and there is no transaction left to end.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  std::string what;
  if (count > 1) {
    what = concat("a batch of ", count, " changes");
  } else if (first->kind == StoreWrite::Kind::Set) {
    what = concat("key '", first->key, "'");
  } else if (first->kind == StoreWrite::Kind::Delete) {
    what = concat("the deletion of key '", first->key, "'");
  } else {
    what = "the deletion of all keys";
  }
  *error = concat("KeyValueStore: could not save ", what, " to ", filePath_, ": ", why,
                  "; it and every later change hold in memory for this run only");
  return false;
}

void KeyValueStore::reportFailure() {
  if (std::optional<std::string> failure = writer_->takeFailure()) logError(*failure);
}

// The map changes before the persistence check, so a read sees the new value whether or not it can
// reach the file. deleteKey and deleteAll keep the same order.
void KeyValueStore::saveValue(std::string_view key, StoredValue value) {
  remember(key, value);
  if (!isPersistent()) return;  // after a failure, kept in memory only
  writer_->submit(1, [&](StoreWrite& write, size_t) {
    write.kind = StoreWrite::Kind::Set;
    write.key.assign(key);
    write.value = value;
  });
  reportFailure();
}

void KeyValueStore::deleteKey(std::string_view key) {
  auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
  if (!isPersistent()) return;  // after a failure, kept in memory only
  writer_->submit(1, [&](StoreWrite& write, size_t) {
    write.kind = StoreWrite::Kind::Delete;
    write.key.assign(key);
  });
  reportFailure();
}

void KeyValueStore::deleteAll() {
  values_.clear();
  if (!isPersistent()) return;  // after a failure, kept in memory only
  writer_->submit(1, [&](StoreWrite& write, size_t) { write.kind = StoreWrite::Kind::DeleteAll; });
  reportFailure();
}

KeyValueStore::Batch KeyValueStore::batch() { return Batch(*this); }

// One submit call carries the whole batch, which keeps its changes in one group. Both the writer
// and the map take them in list order: cash = 5, delete cash, cash = 7 ends as 7 in both. An empty
// batch submits nothing.
void KeyValueStore::commitBatch(std::vector<Change>& changes) {
  if (isPersistent() && !changes.empty()) {
    writer_->submit(changes.size(), [&](StoreWrite& write, size_t i) {
      write.kind = changes[i].value ? StoreWrite::Kind::Set : StoreWrite::Kind::Delete;
      write.key.assign(changes[i].key);
      // A deletion leaves the slot's value as it is; step does not read it for that kind.
      if (changes[i].value) write.value = *changes[i].value;
    });
  }
  for (Change& change : changes) {
    if (change.value) {
      remember(change.key, *change.value);
    } else if (auto found = values_.find(change.key); found != values_.end()) {
      values_.erase(found);
    }
  }
  changes.clear();
  reportFailure();
}

KeyValueStore::Batch& KeyValueStore::Batch::setInt(std::string_view key, int value) {
  // Changes to the same key are kept side by side, not merged; their order decides the outcome.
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

bool KeyValueStore::Batch::commit() {
  store_->commitBatch(changes_);
  return true;
}

uint64_t KeyValueStore::queuedWrites() const { return writer_->queued(); }

uint64_t KeyValueStore::committedWrites() const { return writer_->done(); }

bool KeyValueStore::isPersistent() const { return db_ != nullptr && !writer_->failed(); }

bool KeyValueStore::savingFailed() const { return savingFailed_ || writer_->failed(); }

void KeyValueStore::setCommitListener(std::function<void()> listener) {
  writer_->drain();  // the writer calls it: not while it is being replaced
  committed_ = std::move(listener);
}

void KeyValueStore::flush() {
  writer_->drain();
  // Comes before the check below, so a failure met while draining is logged even though flush then
  // returns early.
  reportFailure();
  if (!isPersistent()) return;
  // The writer is idle: only this thread queues writes, and it is here.
  int code = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // A failed checkpoint loses nothing: the committed writes are still in the WAL, so this does not
  // mark saving as failed.
  if (code != SQLITE_OK) {
    logError("KeyValueStore: checkpoint of ", filePath_, " failed: ", describe(db_, code));
  }
}

}  // namespace engine
