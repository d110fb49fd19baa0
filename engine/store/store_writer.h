#pragma once
// The queue between the thread that changes a store and the thread that commits its changes
// (internal to engine/store). Changes are taken in groups, one transaction each, committed in
// the order they were queued.
//
// Until startThread() (and always where there are no threads, as in the browser) a group is
// committed on the caller's thread before submit() returns.
//
// The first group that fails to commit ends writing: it and every later group are dropped
// (the caller keeps them in memory), so the file always holds the changes up to some point and
// never a later change without an earlier one.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/key_value_store.h"

namespace engine {

struct StoreWrite {
  enum class Kind : uint8_t { Set, Delete, DeleteAll };
  Kind kind = Kind::Set;
  uint32_t groupSize = 0;  // on a group's first write: how many writes the group holds
  std::string key;
  StoredValue value;
};

class StoreWriter {
 public:
  // Commits writes [first, first + count) as one transaction. On failure returns false with a
  // line for the log in *error. Runs on the writer thread once it is started.
  using CommitGroup = std::function<bool(const StoreWrite* first, size_t count, std::string* error)>;

  explicit StoreWriter(CommitGroup commit) : commit_(std::move(commit)) {}
  // Commits everything queued, then stops the thread.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  void startThread();

  // Queues one group of `count` writes; fill(write, i) sets each of them. The records are
  // reused from earlier groups, so a steady run of short keys allocates nothing. Waits only
  // when far more is queued than a device takes in a moment (a loop of writes). Returns the
  // group's sequence number (1, 2, ...).
  template <class Fill>
  uint64_t submit(size_t count, Fill&& fill) {
    std::unique_lock lock(mutex_);
    makeRoom(lock, count);
    if (pending_.size() < pendingCount_ + count) pending_.resize(pendingCount_ + count);
    for (size_t i = 0; i < count; ++i) {
      StoreWrite& write = pending_[pendingCount_ + i];
      write.groupSize = i == 0 ? static_cast<uint32_t>(count) : 0;
      fill(write, i);
    }
    pendingCount_ += count;
    uint64_t sequence = ++queued_;
    afterSubmit(lock);
    return sequence;
  }

  // Returns once every group queued so far has been committed or dropped.
  void drain();

  uint64_t queued() const { return queued_; }
  // Groups the writer has finished with, in order: each committed unless failed().
  uint64_t done() const { return done_.load(std::memory_order_acquire); }
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  // The failure's line, once (for the owner's thread to log).
  std::optional<std::string> takeFailure();

 private:
  void makeRoom(std::unique_lock<std::mutex>& lock, size_t count);
  void afterSubmit(std::unique_lock<std::mutex>& lock);
  // Commits (or drops, after a failure) `count` taken writes; the lock is not held.
  void commitTaken(std::vector<StoreWrite>& writes, size_t count);
  void run();

  CommitGroup commit_;
  std::mutex mutex_;
  std::condition_variable wake_;      // the writer: something queued, or stop
  std::condition_variable finished_;  // submitters and drain: groups done, room made
  std::vector<StoreWrite> pending_;   // the first pendingCount_ are queued
  size_t pendingCount_ = 0;
  std::vector<StoreWrite> taken_;     // the writer's, swapped with pending_
  uint64_t queued_ = 0;
  std::atomic<uint64_t> done_{0};
  std::atomic<bool> failed_{false};
  std::string failure_;  // set once, under mutex_
  bool failureTaken_ = false;
  bool stop_ = false;
  bool writerIdle_ = false;
  std::thread thread_;
};

}  // namespace engine
