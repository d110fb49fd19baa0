// Faults that must not cost a save: files that read but cannot be written, newer versions,
// stray -wal files; and batches that are written whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Another connection holding the file's write lock until the returned handle is reset.
std::shared_ptr<void> holdWriteLock(const fs::path& p) {
  sqlite3* other = nullptr;
  sqlite3_open(p.c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  return std::shared_ptr<void>(other, [](void* db) {
    sqlite3_exec(static_cast<sqlite3*>(db), "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(static_cast<sqlite3*>(db));
  });
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void exec(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

bool anyDamagedCopy(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
  }
  return false;
}

class StoreFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    root_ = fs::path(::testing::TempDir()) / concat("redoubt-kvf-", getpid(), "-", ++counter);
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  // A closed, checkpointed store with a few values.
  fs::path sampleStore(std::string_view name = "save.db") {
    fs::path path = root_ / name;
    auto store = KeyValueStore::open(path.string());
    store->setInt("cash", 1200);
    store->setInt("level", 7);
    store->setFloat("volume", 0.5f);
    return path;
  }

  fs::path root_;
};

TEST_F(StoreFaultsTest, AFileThatReadsButCannotBeWrittenIsLoadedAndLeftAlone) {
  struct Fault {
    const char* name;
    // Applied to a closed sample store; returns something to keep alive while the store opens.
    std::function<std::shared_ptr<void>(const fs::path&)> apply;
  };
  const Fault faults[] = {
      {"a newer store version",
       [](const fs::path& p) { exec(p, "PRAGMA user_version = 2"); return nullptr; }},
      {"a trigger that aborts writes",
       [](const fs::path& p) {
         exec(p, "CREATE TRIGGER no_writes BEFORE INSERT ON entries "
                 "BEGIN SELECT RAISE(ABORT, 'read only'); END");
         return nullptr;
       }},
      {"a table of another shape",
       [](const fs::path& p) {
         exec(p, "ALTER TABLE entries RENAME TO old; "
                 "CREATE TABLE entries (key TEXT PRIMARY KEY, type INTEGER, value, owner TEXT NOT NULL); "
                 "INSERT INTO entries SELECT key, type, value, 'x' FROM old; DROP TABLE old");
         return nullptr;
       }},
      {"a folder in place of the -shm",
       [](const fs::path& p) {
         fs::create_directory(p.string() + "-shm");
         return nullptr;
       }},
      {"a write lock held by another process", holdWriteLock},
      {"a read-only file in a read-only folder",
       [](const fs::path& p) {
         fs::permissions(p, fs::perms::owner_read, fs::perm_options::replace);
         fs::permissions(p.parent_path(), fs::perms::owner_read | fs::perms::owner_exec,
                         fs::perm_options::replace);
         return nullptr;
       }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    if (std::string_view(fault.name).starts_with("a read-only") && geteuid() == 0) {
      continue;  // permissions do not bind root
    }
    fs::path dir = root_ / concat("case-", &fault - faults);
    fs::create_directories(dir);
    fs::path path = dir / "save.db";
    {
      auto store = KeyValueStore::open(path.string());
      store->setInt("cash", 1200);
      store->setFloat("volume", 0.5f);
    }
    std::shared_ptr<void> hold = fault.apply(path);
    std::string before = readBytes(path);
    {
      LogCapture log;
      auto store = KeyValueStore::open(path.string());
      EXPECT_EQ(store->getInt("cash", -1), 1200);
      EXPECT_EQ(store->getFloat("volume", -1.0f), 0.5f);
      EXPECT_TRUE(store->savingFailed());
      EXPECT_FALSE(store->isPersistent());
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_TRUE(log.contains(path.string()));

      store->setInt("cash", 1500);  // kept for the run, silently
      EXPECT_TRUE(store->batch().setInt("level", 2).setInt("cash", 1600).commit());
      EXPECT_EQ(store->getInt("cash", -1), 1600);
      EXPECT_EQ(store->getInt("level", -1), 2);
      EXPECT_EQ(log.lines().size(), 1u);
    }
    hold.reset();
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_FALSE(anyDamagedCopy(dir));
    EXPECT_TRUE(readBytes(path) == before) << "the file was changed";
  }
}

// A -wal that belongs to another file (a restored backup, a copy made without its -wal) makes
// the save look damaged: the save is used without it.
TEST_F(StoreFaultsTest, AForeignWalDoesNotCostTheSave) {
  const fs::path other = root_ / "other.db";
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto store = KeyValueStore::open(other.string());
    for (int i = 0; i < 300; ++i) store->setInt(concat("other.", i), i);
    store->flush();  // the -wal holds only the pages the last writes changed
    for (int i = 0; i < 300; i += 7) store->setInt(concat("other.", i), -i);
    const uint64_t last = store->queuedWrites();
    while (store->committedWrites() < last) usleep(200);
    raise(SIGKILL);  // leaves its -wal behind
    _exit(2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(fs::exists(other.string() + "-wal"));

  const fs::path path = sampleStore();
  fs::copy_file(other.string() + "-wal", path.string() + "-wal");
  LogCapture log;
  auto store = KeyValueStore::open(path.string());
  EXPECT_EQ(store->getInt("cash", -1), 1200);
  EXPECT_EQ(store->getInt("level", -1), 7);
  EXPECT_FALSE(store->savingFailed());
  EXPECT_FALSE(anyDamagedCopy(root_));
  EXPECT_TRUE(log.contains("-wal"));
}

TEST_F(StoreFaultsTest, ABatchIsSeenAndSavedOnlyWhenItCommits) {
  const fs::path path = sampleStore();
  auto store = KeyValueStore::open(path.string());
  {
    auto batch = store->batch();
    batch.setInt("cash", 900).setInt("level", 8).deleteKey("volume");
    EXPECT_EQ(store->getInt("cash", -1), 1200) << "visible before commit";
    EXPECT_TRUE(batch.commit());
  }
  EXPECT_EQ(store->getInt("cash", -1), 900);
  EXPECT_FALSE(store->hasKey("volume"));
  { auto dropped = store->batch().setInt("cash", 1); }  // never committed

  store.reset();
  store = KeyValueStore::open(path.string());
  EXPECT_EQ(store->getInt("cash", -1), 900);
  EXPECT_EQ(store->getInt("level", -1), 8);
  EXPECT_FALSE(store->hasKey("volume"));
}

// Runs `check` in a child process and returns what it reported ("" when all was well): a
// fault such as a file size limit must not reach the test runner itself.
std::string inChild(const std::function<std::string()>& check) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    std::string report = check();
    if (!report.empty() && write(pipeFds[1], report.data(), report.size()) < 0) _exit(4);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += concat(" (child status ", status, ")");
  return report;
}

// The writer meets a fault after a good start: from the first write it cannot commit, every
// change stays in memory only, one line says so, and the file keeps the writes before it.
TEST_F(StoreFaultsTest, AWriteFailingOnTheWriterEndsInTheInMemoryFallback) {
  struct Fault {
    const char* name;
    std::function<std::shared_ptr<void>(const fs::path&)> apply;  // in the child; reset: lifted
  };
  const Fault faults[] = {
      {"a write lock held by another process", holdWriteLock},
      {"a full disk",
       [](const fs::path&) -> std::shared_ptr<void> {
         signal(SIGXFSZ, SIG_IGN);
         rlimit limit{0, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
         return std::shared_ptr<void>(nullptr, [](void*) {
           rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
           setrlimit(RLIMIT_FSIZE, &lifted);
         });
       }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    const fs::path path = sampleStore(concat("case-", &fault - faults, ".db"));
    std::string report = inChild([&]() -> std::string {
      auto store = KeyValueStore::open(path.string());
      store->setInt("before", 1);
      store->flush();
      std::shared_ptr<void> hold = fault.apply(path);
      LogCapture log;
      store->batch().setInt("cash", 100).setInt("level", 9).commit();  // the first to fail
      store->setInt("after", 2);
      store->deleteKey("volume");
      store->flush();
      hold.reset();
      store->setInt("later", 3);  // the fault is gone, but the file stays as it was
      store->flush();
      if (!store->savingFailed() || store->isPersistent()) return "not flagged";
      if (log.lines().size() != 1) return concat(log.lines().size(), " log lines");
      if (!log.contains("could not save a batch") || !log.contains(path.string())) {
        return "the line: " + log.lines()[0];
      }
      if (store->getInt("cash", 0) != 100 || store->getInt("level", 0) != 9 ||
          store->getInt("after", 0) != 2 || store->hasKey("volume") || store->getInt("later", 0) != 3) {
        return "a change was lost from memory";
      }
      return "";
    });
    EXPECT_EQ(report, "");
    auto store = KeyValueStore::open(path.string());
    EXPECT_FALSE(store->savingFailed());
    EXPECT_EQ(store->getInt("before", -1), 1);
    EXPECT_EQ(store->getInt("cash", -1), 1200);
    EXPECT_EQ(store->getInt("level", -1), 7);
    EXPECT_TRUE(store->hasKey("volume"));
    EXPECT_FALSE(store->hasKey("after"));
    EXPECT_FALSE(store->hasKey("later"));
    EXPECT_FALSE(anyDamagedCopy(root_));
  }
}

// A full disk: the process may not grow any file, so the -wal and -shm cannot be made.
TEST_F(StoreFaultsTest, AFullDiskAtStartLoadsTheSaveAndMovesNothing) {
  const fs::path path = sampleStore();
  std::string before = readBytes(path);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, 0};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto store = KeyValueStore::open(path.string());
    bool ok = store->getInt("cash", -1) == 1200 && store->savingFailed();
    store->setInt("cash", 5);
    _exit(ok && store->getInt("cash", -1) == 5 ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  EXPECT_FALSE(anyDamagedCopy(root_));
  EXPECT_TRUE(readBytes(path) == before);
  EXPECT_EQ(KeyValueStore::open(path.string())->getInt("cash", -1), 1200);
}

// A child commits batches as fast as it can and is killed at random instants; every reopened
// store must hold each batch whole or not at all, and never lose a batch reported committed.
TEST_F(StoreFaultsTest, KillsDuringBatchesLeaveEachBatchWholeOrAbsent) {
  const fs::path path = root_ / "killed.db";
  constexpr int kKeys = 6;
  std::mt19937 random(12345);
  int committed = 0;  // the highest batch a reopened store holds so far
  // The highest batch the child saw reported committed, shared with it.
  auto* reported = static_cast<std::atomic<int>*>(
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(reported, MAP_FAILED);
  for (int round = 0; round < 30; ++round) {
    reported->store(0);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(pipeFds[0]);
      auto store = KeyValueStore::open(path.string());
      const int first = store->getInt("k0", 0) + 1;
      const uint64_t firstWrite = store->queuedWrites() + 1;
      char ready = 1;
      if (write(pipeFds[1], &ready, 1) != 1) _exit(4);
      for (int next = first;; ++next) {
        auto batch = store->batch();
        for (int k = 0; k < kKeys; ++k) batch.setInt(concat("k", k), next);
        batch.setFloat("f", static_cast<float>(next));
        if (!batch.commit() || store->savingFailed()) _exit(5);
        uint64_t done = store->committedWrites();
        if (done >= firstWrite) reported->store(first + static_cast<int>(done - firstWrite));
      }
    }
    close(pipeFds[1]);
    char ready = 0;
    ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
    close(pipeFds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": child status " << status;

    auto store = KeyValueStore::open(path.string());
    ASSERT_FALSE(store->savingFailed());
    int value = store->getInt("k0", 0);
    for (int k = 1; k < kKeys; ++k) {
      ASSERT_EQ(store->getInt(concat("k", k), 0), value) << "round " << round << ": a torn batch";
    }
    ASSERT_EQ(store->getFloat("f", 0.0f), static_cast<float>(value)) << "round " << round;
    ASSERT_GE(value, committed) << "round " << round << ": a saved batch was lost";
    ASSERT_GE(value, reported->load()) << "round " << round << ": a batch reported committed was lost";
    committed = value;
  }
  munmap(reported, sizeof(std::atomic<int>));
  EXPECT_GT(committed, 0);
}

}  // namespace
}  // namespace engine
