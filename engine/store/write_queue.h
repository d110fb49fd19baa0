#pragma once
// The queue between the thread that changes a table and the thread that commits its changes
// (internal to engine/store). Writes are taken in groups, one transaction each, committed in
// the order they were queued. Write is a record with a `uint32_t groupSize` member, set by the
// queue on a group's first write to how many writes the group holds.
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

namespace engine {

template <class Write>
class WriteQueue {
 public:
  // Commits writes [first, first + count) as one transaction. On failure returns false with a
  // line for the log in *error. Runs on the writer thread once it is started.
  using CommitGroup = std::function<bool(const Write* first, size_t count, std::string* error)>;

  explicit WriteQueue(CommitGroup commit) : commit_(std::move(commit)) {}
  // Commits everything queued, then stops the thread.
  ~WriteQueue() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  void startThread() {
#ifndef __EMSCRIPTEN__  // the browser build has no threads: it keeps committing at once
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
#endif
  }

  // Queues one group of `count` writes; fill(write, i) sets each of them. The records are
  // reused from earlier groups, so a steady run of short strings allocates nothing. Waits only
  // when far more is queued than a device takes in a moment (a loop of writes). Returns the
  // group's sequence number (1, 2, ...).
  template <class Fill>
  uint64_t submit(size_t count, Fill&& fill) {
    std::unique_lock lock(mutex_);
    makeRoom(lock, count);
    if (pending_.size() < pendingCount_ + count) pending_.resize(pendingCount_ + count);
    for (size_t i = 0; i < count; ++i) {
      Write& write = pending_[pendingCount_ + i];
      write.groupSize = i == 0 ? static_cast<uint32_t>(count) : 0;
      fill(write, i);
    }
    pendingCount_ += count;
    uint64_t sequence = ++queued_;
    afterSubmit(lock);
    return sequence;
  }

  // Returns once every group queued so far has been committed or dropped.
  void drain() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_.load(std::memory_order_relaxed) >= queued_; });
  }

  uint64_t queued() const { return queued_; }
  // Groups the writer has finished with, in order: each committed unless failed().
  uint64_t done() const { return done_.load(std::memory_order_acquire); }
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  // The failure's line, once (for the owner's thread to log).
  std::optional<std::string> takeFailure() {
    if (!failed()) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (failureTaken_ || failure_.empty()) return std::nullopt;
    failureTaken_ = true;
    return failure_;
  }

 private:
  // Writes queued beyond this make the next submit wait for the writer. A game writes a few
  // records at a time; only a loop of writes outruns a device's syncs for long.
  static constexpr size_t kMaxPending = 4096;

  void makeRoom(std::unique_lock<std::mutex>& lock, size_t count) {
    if (!thread_.joinable()) return;
    finished_.wait(lock, [&] { return pendingCount_ == 0 || pendingCount_ + count <= kMaxPending; });
  }

  void afterSubmit(std::unique_lock<std::mutex>& lock) {
    if (thread_.joinable()) {
      // A busy writer takes the new group when it comes back for more: no wake-up to pay for.
      bool wake = writerIdle_;
      lock.unlock();
      if (wake) wake_.notify_one();
      return;
    }
    std::swap(pending_, taken_);
    size_t count = pendingCount_;
    pendingCount_ = 0;
    lock.unlock();
    commitTaken(taken_, count);
  }

  // Commits (or drops, after a failure) `count` taken writes; the lock is not held.
  void commitTaken(std::vector<Write>& writes, size_t count) {
    for (size_t at = 0; at < count;) {
      size_t size = writes[at].groupSize;
      if (!failed()) {
        std::string error;
        if (!commit_(&writes[at], size, &error)) {
          std::lock_guard lock(mutex_);
          failure_ = std::move(error);
          failed_.store(true, std::memory_order_release);
        }
      }
      at += size;
      {
        std::lock_guard lock(mutex_);
        done_.fetch_add(1, std::memory_order_release);
      }
      finished_.notify_all();
    }
  }

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      writerIdle_ = true;
      wake_.wait(lock, [&] { return pendingCount_ > 0 || stop_; });
      writerIdle_ = false;
      if (pendingCount_ == 0) return;  // stopping, and everything is committed
      std::swap(pending_, taken_);
      size_t count = pendingCount_;
      pendingCount_ = 0;
      lock.unlock();
      finished_.notify_all();  // room for submitters that waited
      commitTaken(taken_, count);
      lock.lock();
    }
  }

  CommitGroup commit_;
  std::mutex mutex_;
  std::condition_variable wake_;      // the writer: something queued, or stop
  std::condition_variable finished_;  // submitters and drain: groups done, room made
  std::vector<Write> pending_;        // the first pendingCount_ are queued
  size_t pendingCount_ = 0;
  std::vector<Write> taken_;          // the writer's, swapped with pending_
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
