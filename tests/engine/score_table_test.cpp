#include "engine/store/score_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ScoreTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    root_ = fs::path(::testing::TempDir()) / concat("redoubt-scores-", getpid(), "-", ++counter);
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string savePath() const { return (root_ / "save.db").string(); }

  fs::path root_;
};

TEST_F(ScoreTableTest, KeepsEachPlayersBestPerBoard) {
  auto table = ScoreTable::open("");
  struct Report { const char* board; const char* player; int64_t score; };
  const Report reports[] = {{"A", "p1", 3}, {"A", "p1", 7}, {"A", "p1", 5}, {"A", "p1", 7},
                            {"A", "p2", 9}, {"B", "p1", 1}, {"A", "p3", 7}};
  for (const Report& r : reports) EXPECT_TRUE(table->submit(r.board, r.player, r.player, r.score));
  EXPECT_EQ(table->best("A", "p1"), 7);
  EXPECT_EQ(table->best("B", "p1"), 1);
  EXPECT_EQ(table->best("B", "p2"), std::nullopt);
  // Best first; of equal scores the one reached first.
  std::vector<ScoreEntry> top = table->top("A", 10);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].player, "p2");
  EXPECT_EQ(top[1].player, "p1");
  EXPECT_EQ(top[2].player, "p3");
  EXPECT_EQ(table->top("A", 2).size(), 2u);
  EXPECT_EQ(table->boards(), (std::vector<std::string>{"A", "B"}));
}

// The table lives in the save store's own file: both keep their data across a reopen, and the
// store does not take the extra table for damage.
TEST_F(ScoreTableTest, SharesTheSaveDatabaseWithTheStore) {
  {
    auto store = KeyValueStore::open(savePath());
    store->setInt("PlayerCash", 500);
    auto table = ScoreTable::open(savePath());
    EXPECT_TRUE(table->submit("board", "local", "You", 12));
    EXPECT_EQ(table->filePath(), savePath());
  }
  auto store = KeyValueStore::open(savePath());
  EXPECT_TRUE(store->isPersistent());
  EXPECT_EQ(store->getInt("PlayerCash", 0), 500);
  auto table = ScoreTable::open(savePath());
  EXPECT_EQ(table->best("board", "local"), 12);
  for (const auto& entry : fs::directory_iterator(root_)) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  }
}

// Made before the store, the table would turn a new file into a database that is not a store,
// which the store then sets aside: it keeps its rows in memory and creates nothing.
TEST_F(ScoreTableTest, NeverCreatesTheSaveFile) {
  auto table = ScoreTable::open(savePath());
  EXPECT_TRUE(table->filePath().empty());
  EXPECT_FALSE(fs::exists(savePath()));
  EXPECT_TRUE(table->submit("board", "local", "You", 4));
  EXPECT_EQ(table->best("board", "local"), 4);
}


// A failed write (here a trigger that refuses them) ends writing for the run with one error
// line: later reports say they were not saved, the table keeps them in memory, and the file
// keeps the last committed best.
TEST_F(ScoreTableTest, AFailedWriteEndsWritingAndKeepsTheRowsInMemory) {
  auto store = KeyValueStore::open(savePath());
  {
    auto table = ScoreTable::open(savePath());
    EXPECT_TRUE(table->submit("board", "local", "You", 10));
    table->drain();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER no_scores BEFORE UPDATE ON leaderboard_scores "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    LogCapture log;
    table->submit("board", "local", "You", 20);
    table->drain();
    EXPECT_FALSE(table->submit("board", "local", "You", 30));
    EXPECT_FALSE(table->submit("board", "local", "You", 5));
    EXPECT_EQ(table->best("board", "local"), 30);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("refused"));
  }
  auto reopened = ScoreTable::open(savePath());
  EXPECT_EQ(reopened->best("board", "local"), 10);
}

}  // namespace
}  // namespace engine
