/*
 * Drives KeyValueStore against real SQLite files in a temporary folder. The usual path is to write
 * through one store, let it close at the end of its scope, then open a second store on the same
 * path and compare what it reads. That scope matters: while the first store is still open, the
 * second open would not prove what closing left on disk. The damage tests alter the file between
 * the two opens and then look for the copy set aside beside it. Log captures are created before
 * the open whose messages they check, since they see only lines written while they live.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because the stream iterator then starts at
// its end.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes can be read back or opened
// by a store as soon as this returns.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies of `file` set aside next to it ("<name>.damaged-*", main files only).
std::vector<fs::path> damagedCopies(const fs::path& file) {
  std::vector<fs::path> copies;
  std::string prefix = file.filename().string() + ".damaged-";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    std::string name = entry.path().filename().string();
    // SQLite's side files for a copy share its prefix; counting them would make one set-aside
    // database look like several.
    bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.starts_with(prefix) && !companion) copies.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting gives callers a stable order by name, which need
  // not be the order of creation.
  std::sort(copies.begin(), copies.end());
  return copies;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps parallel test processes apart and the counter keeps tests within one
    // process apart: process 4321 uses redoubt-kv-4321-1, then redoubt-kv-4321-2.
    root_ = fs::path(::testing::TempDir()) / concat("redoubt-kv-", getpid(), "-", ++counter);
    // A killed run skips TearDown, and a later process can get the same id, so leftovers are
    // removed first.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The folder does not exist yet: open() has to create it.
  fs::path storePath(std::string_view name = "store.db") const { return root_ / "saves" / name; }

  fs::path root_;
};

TEST_F(KeyValueStoreTest, ValuesRoundTripBitExactlyAcrossReopen) {
  const std::vector<int> ints = {0, 1, -1, 42, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max()};
  // Values that a detour through text or rounding could change. 16777217 is 2^24 + 1, which a
  // float cannot hold, so the literal is already 16777216 and must come back as that.
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     0.1f,
                                     1.0f / 3.0f,
                                     -123.456f,
                                     16777217.0f,
                                     std::nextafter(1.0f, 2.0f),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  auto check = [&](const KeyValueStore& store) {
    // The default 7 is not in the list, so a lost key cannot pass as a stored value.
    for (size_t i = 0; i < ints.size(); ++i) {
      EXPECT_EQ(store.getInt(concat("i", i), 7), ints[i]) << "int " << i;
    }
    for (size_t i = 0; i < floats.size(); ++i) {
      // Compared as bits because == treats 0.0f and -0.0f as equal and would miss a lost sign.
      EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloat(concat("f", i), 7.0f)),
                std::bit_cast<uint32_t>(floats[i]))
          << "float " << i << " = " << floats[i];
    }
  };
  {
    auto store = KeyValueStore::open(storePath().string());
    ASSERT_TRUE(store->isPersistent());
    for (size_t i = 0; i < ints.size(); ++i) store->setInt(concat("i", i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store->setFloat(concat("f", i), floats[i]);
    check(*store);
  }
  check(*KeyValueStore::open(storePath().string()));
}

TEST_F(KeyValueStoreTest, KeysAreExactBytesNeverSqlText) {
  // The key with an embedded NUL needs its explicit length. If keys were cut at the NUL, it would
  // collide with the final "a": key 12 would then read 113 instead of 112.
  const std::vector<std::string> keys = {
      "score", "Score", "SCORE", "", "it's", "say \"hi\"", "a;b", "%", "_",
      "'); DROP TABLE entries; --", "\" OR 1=1 --", "ключ", std::string("a\0b", 3), "a"};
  {
    auto store = KeyValueStore::open(storePath().string());
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 100);
  }
  auto store = KeyValueStore::open(storePath().string());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->getInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
  }
  // Neither key was set: the first would be found if case were ignored, the second if the NUL were
  // dropped.
  EXPECT_FALSE(store->hasKey("sCoRe"));
  EXPECT_FALSE(store->hasKey("ab"));
}

TEST_F(KeyValueStoreTest, DefaultsForAbsentKeysAndForTheOtherType) {
  {
    auto store = KeyValueStore::open(storePath().string());
    store->setInt("int", 5);
    store->setFloat("float", 2.5f);
    store->setInt("switched", 1);
    store->setFloat("switched", 0.75f);  // a set replaces a value of either type
  }
  auto store = KeyValueStore::open(storePath().string());
  // Expected result of each typed getter. -1 is the default passed in, so it marks a key that is
  // absent or holds the other type; 2.5f read as an int gives -1, not 2.
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
  };
  for (const Case& c : {Case{"absent", -1, -1.0f}, Case{"int", 5, -1.0f},
                        Case{"float", -1, 2.5f}, Case{"switched", -1, 0.75f}}) {
    EXPECT_EQ(store->getInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(store->getFloat(c.key, -1.0f), c.asFloat) << c.key;
  }
  EXPECT_EQ(store->find("int"), StoredValue(5));
  EXPECT_EQ(store->find("switched"), StoredValue(0.75f));
  EXPECT_FALSE(store->find("absent").has_value());

  LogCapture log;
  // A NaN is refused with a log line, and the earlier 2.5f stays in place.
  store->setFloat("float", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(log.contains("NaN"));
  EXPECT_EQ(store->getFloat("float", -1.0f), 2.5f);
}

TEST_F(KeyValueStoreTest, DeletionsPersist) {
  {
    auto store = KeyValueStore::open(storePath().string());
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->setFloat("c", 3.0f);
    store->deleteKey("b");
    store->deleteKey("never set");
  }
  {
    auto store = KeyValueStore::open(storePath().string());
    EXPECT_TRUE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_TRUE(store->hasKey("c"));
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("a"));
    // Set after deleteAll, so it must survive: the deletion may not reach writes made later.
    store->setInt("after", 9);
  }
  auto store = KeyValueStore::open(storePath().string());
  EXPECT_FALSE(store->hasKey("a"));
  EXPECT_FALSE(store->hasKey("c"));
  EXPECT_EQ(store->getInt("after", 0), 9);
}

// Writes reach the disk after the call returns. Once they are reported committed (flush()
// returned, or the counter passed them) a kill loses none; writes still in flight at the kill
// are found up to some point, in order, and the file is never damaged.
TEST_F(KeyValueStoreTest, AKillLosesNoWriteReportedCommittedAndLeavesTheRestInOrder) {
  const std::string path = storePath().string();
  constexpr int kInFlight = 300;
  // The fork comes before this process opens a store, because SQLite connections must not be
  // carried across a fork.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No destructors, no close: only what the writer committed before the kill.
    auto store = KeyValueStore::open(path);
    // _exit skips destructors and the test framework; the parent then sees a normal exit instead
    // of SIGKILL and stops at its assertion.
    if (!store->isPersistent()) _exit(1);
    for (int i = 0; i < 20; ++i) store->setInt(concat("level", i), i * 10);
    store->setFloat("volume", 0.35f);
    store->setInt("level3", -3);
    store->deleteKey("level4");
    store->flush();
    store->batch().setFloat("sensitivity", 1.75f).setInt("cash", 400).commit();
    store->setInt("level5", -5);
    // Read after the last of these writes, so once committedWrites() reaches it, the batch and
    // level5 are both covered without a second flush().
    const uint64_t last = store->queuedWrites();
    while (store->committedWrites() < last) usleep(200);
    // Nothing waits for these, so the kill may land with any number of them committed.
    for (int i = 0; i < kInFlight; ++i) store->setInt(concat("tail", i), i);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  LogCapture log;
  auto store = KeyValueStore::open(path);
  EXPECT_FALSE(store->savingFailed());
  EXPECT_TRUE(damagedCopies(path).empty());
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  for (int i = 0; i < 20; ++i) {
    // level3 and level5 were overwritten and level4 deleted, so they are checked separately below.
    if (i >= 3 && i <= 5) continue;
    EXPECT_EQ(store->getInt(concat("level", i), -1), i * 10) << i;
  }
  EXPECT_EQ(store->getInt("level3", -1), -3);
  EXPECT_FALSE(store->hasKey("level4"));
  EXPECT_EQ(store->getInt("level5", -1), -5);
  EXPECT_EQ(store->getFloat("volume", -1.0f), 0.35f);
  EXPECT_EQ(store->getFloat("sensitivity", -1.0f), 1.75f);
  EXPECT_EQ(store->getInt("cash", -1), 400);
  // Length of the unbroken run from tail0. If tail0 to tail119 arrived, this is 120, and finding
  // any of tail120 to tail299 would mean a later write was kept without an earlier one.
  int arrived = 0;
  while (arrived < kInFlight && store->hasKey(concat("tail", arrived))) ++arrived;
  for (int i = arrived; i < kInFlight; ++i) {
    EXPECT_FALSE(store->hasKey(concat("tail", i))) << "tail" << i << " arrived without tail" << arrived;
  }
}

// A run of writes far faster than the device syncs, mixing single writes, batches and
// deletions over a few keys: reads see each at once, and after closing the file holds the
// last of each, as if every write had been made in turn.
TEST_F(KeyValueStoreTest, ManyWritesThenCloseAreAllOnTheFileInOrder) {
  constexpr int kKeys = 24;
  // What the store should hold after each step; every operation is applied to both.
  std::map<std::string, StoredValue> model;
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 random(2024);
  auto key = [&] { return concat("k", random() % kKeys); };
  {
    auto store = KeyValueStore::open(storePath().string());
    for (int op = 0; op < 1500; ++op) {
      // Deletion, batch and float set get one value in eight each; the other five are single int
      // sets.
      switch (random() % 8) {
        case 0: {
          std::string k = key();
          store->deleteKey(k);
          model.erase(k);
          break;
        }
        case 1: {
          auto batch = store->batch();
          // The same key can be drawn twice in a batch, and the later set must win: at op 12 the
          // values are 120, 121 and 122, so a key drawn first and last ends at 122.
          for (int i = 0; i < 3; ++i) {
            std::string k = key();
            batch.setInt(k, op * 10 + i);
            model.insert_or_assign(k, StoredValue(op * 10 + i));
          }
          // Comes last in the batch, so it may delete a key the same batch has just set.
          if (random() % 2) {
            std::string k = key();
            batch.deleteKey(k);
            model.erase(k);
          }
          batch.commit();
          break;
        }
        case 2: {
          std::string k = key();
          store->setFloat(k, op * 0.5f);
          model.insert_or_assign(k, StoredValue(op * 0.5f));
          break;
        }
        default: {
          std::string k = key();
          store->setInt(k, op);
          model.insert_or_assign(k, StoredValue(op));
        }
      }
      // Runs after this step's own write, which is therefore wiped too; keys present at the end
      // were set later.
      if (op == 700) {
        store->deleteAll();
        model.clear();
      }
      // Samples k0, k5, k10, k15 and k20 after each operation, while earlier writes may still be
      // waiting for the disk.
      for (int k = 0; k < kKeys; k += 5) {
        auto found = model.find(concat("k", k));
        ASSERT_EQ(store->find(concat("k", k)),
                  found == model.end() ? std::nullopt : std::optional<StoredValue>(found->second))
            << "read after write " << op;
      }
    }
    EXPECT_FALSE(store->savingFailed());
  }
  auto store = KeyValueStore::open(storePath().string());
  for (int k = 0; k < kKeys; ++k) {
    auto found = model.find(concat("k", k));
    EXPECT_EQ(store->find(concat("k", k)),
              found == model.end() ? std::nullopt : std::optional<StoredValue>(found->second))
        << "k" << k;
  }
}

// A closed store with enough keys to span several pages, so damage can hit an interior page.
void writeSampleStore(const fs::path& path) {
  // The store closes on return, leaving the file free for the caller to damage.
  auto store = KeyValueStore::open(path.string());
  for (int i = 0; i < 400; ++i) store->setInt(concat("progress.level.", i, ".best-time"), i);
}

TEST_F(KeyValueStoreTest, DamagedFileIsSetAsideAndItsReadableRowsCarriedOver) {
  struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
    size_t leastKept;  // rows the new store must hold again
  };
  const Damage damages[] = {
      {"garbage over the whole file",
       [](const fs::path& p) {
         std::string bytes = readBytes(p);
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xff);
         writeBytes(p, bytes);
       },
       0},
      {"truncated database",
       [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2 + 100); }, 0},
      {"garbage over an interior page",
       [](const fs::path& p) {
         std::string bytes = readBytes(p);
         // A failed ASSERT here returns only from the lambda, not from the test that called it.
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Overwrites bytes 4096 to 8191 only, so the start of the file with SQLite's header stays
         // intact.
         for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(i * 37);
         writeBytes(p, bytes);
       },
       0},
      {"last page zeroed",
       [](const fs::path& p) {
         std::string bytes = readBytes(p);
         std::fill(bytes.end() - 4096, bytes.end(), '\0');
         writeBytes(p, bytes);
       },
       200},
      {"another program's database",
       [](const fs::path& p) {
         // Removing the sample first makes SQLite create a new database: a valid file, but without
         // the store's own table.
         fs::remove(p);
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       },
       0},
      {"short text file", [](const fs::path& p) { writeBytes(p, "not a save\n"); }, 0},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // The case's index gives each its own file, store-0.db onwards, so the search for copies finds
    // only those of this case.
    const fs::path path = storePath(concat("store-", &damage - damages, ".db"));
    writeSampleStore(path);
    damage.apply(path);
    // SQLite could replay a leftover -wal over the damage, and the case would no longer test what
    // it names.
    ASSERT_FALSE(fs::exists(path.string() + "-wal"));
    // Taken after the damage but before the open, which replaces the file at this path.
    const std::string damagedBytes = readBytes(path);

    LogCapture log;
    size_t kept = 0;
    {
      auto store = KeyValueStore::open(path.string());
      EXPECT_TRUE(store->isPersistent());
      EXPECT_FALSE(store->savingFailed());
      for (int i = 0; i < 400; ++i) {
        std::string key = concat("progress.level.", i, ".best-time");
        // Losing a row is allowed, within leastKept, but a row that is kept must have its original
        // value.
        if (!store->hasKey(key)) continue;
        ++kept;
        EXPECT_EQ(store->getInt(key, -1), i) << key;
      }
      EXPECT_GE(kept, damage.leastKept);
      store->setInt("fresh", 1);
    }
    std::vector<fs::path> copies = damagedCopies(path);
    ASSERT_EQ(copies.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps the raw bytes out of the failure message.
    EXPECT_TRUE(readBytes(copies[0]) == damagedBytes) << "the copy lost the damaged bytes";
    EXPECT_TRUE(log.contains(path.string()));
    EXPECT_TRUE(log.contains(copies[0].string()));

    // The second open must find a sound file holding the same rows, with no further talk of
    // damage.
    LogCapture reopenLog;
    auto store = KeyValueStore::open(path.string());
    EXPECT_EQ(store->getInt("fresh", 0), 1);
    size_t keptAgain = 0;
    for (int i = 0; i < 400; ++i) keptAgain += store->hasKey(concat("progress.level.", i, ".best-time"));
    EXPECT_EQ(keptAgain, kept) << "the carried-over rows were not saved";
    EXPECT_FALSE(reopenLog.contains("damaged"));
  }
}

TEST_F(KeyValueStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
  const fs::path path = storePath();
  writeSampleStore(path);
  writeBytes(path, "first damage");
  // The temporary store is destroyed at the end of the statement, so the file is closed before it
  // is damaged again.
  KeyValueStore::open(path.string())->setInt("x", 1);
  writeBytes(path, "second damage");
  KeyValueStore::open(path.string());

  std::vector<fs::path> copies = damagedCopies(path);
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> contents = {readBytes(copies[0]), readBytes(copies[1])};
  // Copies are sorted by name, which may not follow the order of damage, so the contents are
  // sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(KeyValueStoreTest, FallsBackToMemoryWhenNoFileCanBeCreated) {
  // A regular file stands where a parent folder is needed, so creating the path below it fails
  // whatever the user's permissions.
  writeBytes(root_ / "file", "a file where a folder should be");
  const fs::path path = root_ / "file" / "saves" / "store.db";

  LogCapture log;
  auto store = KeyValueStore::open(path.string());
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->isPersistent());
  EXPECT_TRUE(log.contains(path.string()));
  EXPECT_TRUE(log.contains("memory"));

  store->setInt("a", 3);
  store->setFloat("b", 0.5f);
  EXPECT_EQ(store->getInt("a", 0), 3);
  EXPECT_EQ(store->getFloat("b", 0.0f), 0.5f);
  // With no file behind the store, flush() must still return.
  store->flush();
}

TEST_F(KeyValueStoreTest, FlushMovesCommittedWritesIntoTheMainFile) {
  const fs::path path = storePath();
  auto store = KeyValueStore::open(path.string());
  store->setInt("a", 11);
  store->setFloat("b", 0.25f);
  store->flush();

  // The main file alone, without its -wal, must hold the values.
  const fs::path copy = root_ / "copy.db";
  // Copied while the store is still open, so only flush() can have moved the values, not closing.
  // The new name has no -wal beside it to supply them.
  fs::copy_file(path, copy);
  auto copied = KeyValueStore::open(copy.string());
  EXPECT_EQ(copied->getInt("a", 0), 11);
  EXPECT_EQ(copied->getFloat("b", 0.0f), 0.25f);
}

}  // namespace
}  // namespace engine
