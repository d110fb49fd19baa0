#pragma once
// Persistent key-value store for small settings and progress: 32-bit ints and 32-bit floats by
// string key, in one SQLite file.
//
// Durability: every set/delete is its own committed transaction (WAL journal, synchronous=FULL),
// and a change that spans keys goes through a Batch, so a kill leaves all of it or none of it:
//
//   store.batch().setInt("cash", cash + reward).setInt("level", next).commit();
//
// A write does not wait for the device (unless thousands are queued): it updates the in-memory
// copy that reads come from and is queued, and a writer thread commits the queue in order (in the browser, which
// has no threads, a write commits before it returns). A write is on the device, surviving a
// kill of the process and a power loss, once committedWrites() has reached the number
// queuedWrites() gave after it, or once flush() has returned. Closing the store commits
// everything queued first. After a kill the file holds the writes up to some point, in order.
//
// Reads are served from the in-memory copy loaded at open, so a get costs one hash lookup and
// no SQL and always sees the latest write. Keys are compared byte for byte (case-sensitive, any
// bytes).
//
// Failures never reach the caller. Only real damage (not a database, a failed integrity check,
// a schema not ours) sets a file aside, and the rows still readable are copied out of it first.
// A file that reads but cannot be written now (read-only, disk full, locked, a newer version,
// a table or trigger that refuses writes) is loaded and left untouched: writes are kept in
// memory, one error line says so, and savingFailed() lets the game tell the player. A write
// that fails later (the disk filled up) ends in the same state: it and every later write are
// kept in memory only, so the file never holds a later change without an earlier one.
//
// One thread uses the store (the engine's); the writer thread only ever touches the file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreWriter;
struct StoreWrite;

// A value as stored: its type is the variant's alternative.
using StoredValue = std::variant<int, float>;

class KeyValueStore {
 public:
  class Batch;

  // Opens the store at filePath, creating missing parent folders and the file. Never returns
  // null and never throws.
  // - A damaged file (not a database, corrupt pages, a failed integrity check, another
  //   program's database) is renamed with its -wal/-shm/-journal companions to
  //   "<filePath>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ... when taken), a new store
  //   is created at filePath holding every row that could still be read from it, and a warning
  //   line names both paths.
  // - A -wal that makes an intact file look damaged (left from another copy of the file) is set
  //   aside as "<filePath>.stale-wal-..." and the file is used without it.
  // - A file that can be read but not written (read-only file or folder, disk full, a lock held
  //   by another process, a newer store version, a table of another shape, a trigger that
  //   aborts writes) is opened read-only: its values are loaded, the file is never changed or
  //   moved, writes are kept in memory for this run, savingFailed() is true, and one error
  //   line says why.
  // - If no file can be read at all, the store starts empty in memory with the same flag.
  static std::unique_ptr<KeyValueStore> open(const std::string& filePath);

  // A store that keeps values for its own lifetime only.
  static std::unique_ptr<KeyValueStore> openInMemory();

  // Waits until every queued write is committed, then closes the file.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // defaultValue when the key is absent or holds the other type.
  int getInt(std::string_view key, int defaultValue) const;
  float getFloat(std::string_view key, float defaultValue) const;

  bool hasKey(std::string_view key) const;
  // The stored type and value, or nothing when the key is absent.
  std::optional<StoredValue> find(std::string_view key) const;

  // Sets the key (replacing a value of either type) and queues its commit.
  void setInt(std::string_view key, int value);
  // Round-trips bit-exactly, including -0 and infinities. NaN is refused with an error line and
  // the previous value is kept: SQLite cannot store a NaN as a number.
  void setFloat(std::string_view key, float value);

  void deleteKey(std::string_view key);
  void deleteAll();

  // Collects writes to commit as one transaction: after a kill or power loss the file holds all
  // of them or none. Nothing is visible to get/find until commit().
  Batch batch();

  // Waits until every queued write is committed, then moves them from the WAL into the main
  // file (a checkpoint) and empties the WAL. Waits for the device: call it at exit, before the
  // app is suspended or the file is copied, not in a frame.
  void flush();

  // Writes (single writes and batches) queued so far, and how many of them the writer has
  // finished with, in order: every one of those is on the device unless savingFailed().
  uint64_t queuedWrites() const;
  uint64_t committedWrites() const;

  // Called after every write the file has committed (a browser copies the file to its lasting
  // storage then), on the thread that committed it: the writer thread where there is one.
  void setCommitListener(std::function<void()> listener);

  // The file behind the store; empty when the store is in memory only.
  const std::string& filePath() const { return filePath_; }
  // True while writes go to the file.
  bool isPersistent() const;
  // True when this run's changes are not (all) on the file: the store fell back to read-only or
  // memory at open, or a write failed since (seen as soon as the writer met the failure). Stays
  // true for the rest of the run; a store made with openInMemory() never sets it.
  bool savingFailed() const;

 private:
  struct OpenFailure;
  struct Change {
    std::string key;
    std::optional<StoredValue> value;  // nothing: delete the key
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  explicit KeyValueStore(std::string filePath);
  // Opens filePath_ for writing and loads it; on failure the store is left closed.
  std::optional<OpenFailure> attach();
  // Loads filePath_ without writing to it (read-only, or immutable as a last resort); the
  // connection is closed again. Values already loaded stay when it fails.
  std::optional<OpenFailure> loadReadOnly();
  // Opens `name` (filePath_ or a URI for it) with the given flags and checks it is a store of
  // ours (or an empty database: *isEmpty). For reading only, a newer version or a table with
  // more columns passes.
  std::optional<OpenFailure> openChecked(const std::string& name, int flags, bool readOnly,
                                         bool* isEmpty);
  std::optional<OpenFailure> checkSchema(bool readOnly, bool* isEmpty);
  std::optional<OpenFailure> load();
  // One insert inside a transaction that is rolled back: a store that reads but refuses writes
  // shows here rather than at the player's first save.
  std::optional<OpenFailure> trialWrite();
  // After a failed open: reads what can be read, flags the store and says so in one line.
  void fallBack(std::string_view why);
  // After the file looked damaged with a -wal beside it: tries the file without that -wal.
  std::optional<OpenFailure> retryWithoutWal();
  void close();

  void remember(std::string_view key, StoredValue value);
  void saveValue(std::string_view key, StoredValue value);
  // Binds one write to its statement, steps it and resets it; SQLITE_DONE on success.
  int step(const StoreWrite& write);
  // The writer's work: one group of writes as one transaction.
  bool commitGroup(const StoreWrite* first, size_t count, std::string* error);
  void commitBatch(std::vector<Change>& changes);
  // Logs, on the store's own thread, the writer's failure once.
  void reportFailure();

  std::string filePath_;
  sqlite3* db_ = nullptr;  // null while writes are kept in memory only
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> values_;
  std::function<void()> committed_;
  bool savingFailed_ = false;  // at open; the writer keeps its own flag
  std::unique_ptr<StoreWriter> writer_;  // declared last: stopped before the rest goes
};

// Writes to commit together (see KeyValueStore::batch). Dropping a batch without commit()
// discards it. The store must outlive it.
class KeyValueStore::Batch {
 public:
  Batch& setInt(std::string_view key, int value);
  // NaN is refused with an error line, as by KeyValueStore::setFloat.
  Batch& setFloat(std::string_view key, float value);
  Batch& deleteKey(std::string_view key);

  // Applies every change to the values read by get/find and queues them as one transaction.
  // Later writes of the same key win. The batch is empty afterwards. Returns true: a failure
  // to save shows in savingFailed() (the changes are then kept in memory, as single writes).
  bool commit();

 private:
  friend class KeyValueStore;
  explicit Batch(KeyValueStore& store) : store_(&store) {}
  KeyValueStore* store_;
  std::vector<Change> changes_;
};

}  // namespace engine
