#pragma once
// Persistent key-value store for small settings and progress: 32-bit ints and 32-bit floats by
// string key, in one SQLite file.
//
// Durability: every set/delete is its own committed transaction (WAL journal, synchronous=FULL),
// so once the call returns the change survives a kill of the process and a power loss. A write
// costs a device sync (well under a millisecond on a desktop SSD, more on a phone's flash):
// write on changes, not every frame.
//
// Reads are served from an in-memory copy loaded at open and kept write-through, so a get costs
// one hash lookup and no SQL. Keys are compared byte for byte (case-sensitive, any bytes).
//
// Failures never reach the caller: a damaged file is moved aside at open and the store starts
// empty; a failed write is logged and the value stays in memory for the rest of the run.
//
// One thread only (the engine's): the store holds no lock.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A value as stored: its type is the variant's alternative.
using StoredValue = std::variant<int, float>;

class KeyValueStore {
 public:
  // Opens the store at filePath, creating missing parent folders and the file. Never returns
  // null and never throws.
  // - A file that cannot be read as a store (not a database, corrupt pages, a failed integrity
  //   check, a schema not ours) is renamed with its -wal/-shm/-journal companions to
  //   "<filePath>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ... when taken), an empty
  //   store is created at filePath, and a warning line names both paths.
  // - If no store file can be used at all (folder not writable, disk full, file locked by
  //   another process), the store lives in memory only and an error line says why.
  static std::unique_ptr<KeyValueStore> open(const std::string& filePath);

  // A store that keeps values for its own lifetime only.
  static std::unique_ptr<KeyValueStore> openInMemory();

  // Closes the file. Committed writes are already on the device; closing adds nothing to them.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // defaultValue when the key is absent or holds the other type.
  int getInt(std::string_view key, int defaultValue) const;
  float getFloat(std::string_view key, float defaultValue) const;

  bool hasKey(std::string_view key) const;
  // The stored type and value, or nothing when the key is absent.
  std::optional<StoredValue> find(std::string_view key) const;

  // Sets the key (replacing a value of either type) and commits at once.
  void setInt(std::string_view key, int value);
  // Round-trips bit-exactly, including -0 and infinities. NaN is refused with an error line and
  // the previous value is kept: SQLite cannot store a NaN as a number.
  void setFloat(std::string_view key, float value);

  void deleteKey(std::string_view key);
  void deleteAll();

  // Moves committed writes from the WAL into the main file (a checkpoint) and empties the WAL.
  // Not needed for durability; useful before the app is suspended or the file is copied.
  void flush();

  // Called after every write the file has committed (a browser copies the file to its lasting
  // storage then).
  void setCommitListener(std::function<void()> listener) { committed_ = std::move(listener); }

  // The file behind the store; empty when the store is in memory only.
  const std::string& filePath() const { return filePath_; }
  bool isPersistent() const { return db_ != nullptr; }

 private:
  struct OpenFailure;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  explicit KeyValueStore(std::string filePath);
  // Opens filePath_ and loads it; on failure the store is left closed.
  std::optional<OpenFailure> attach();
  // Accepts a store of ours or an empty database (*isEmpty); reads only.
  std::optional<OpenFailure> checkSchema(bool* isEmpty);
  std::optional<OpenFailure> load();
  void close();

  void remember(std::string_view key, StoredValue value);
  void saveValue(std::string_view key, StoredValue value);
  // Steps a bound write statement and resets it; logs an error when it fails.
  void commit(sqlite3_stmt* statement, int bindResult, std::string_view what);

  std::string filePath_;
  sqlite3* db_ = nullptr;  // null for an in-memory store
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> values_;
  std::function<void()> committed_;
};

}  // namespace engine
