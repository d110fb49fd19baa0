#include "engine/store/store_writer.h"

namespace engine {

namespace {

// Writes queued beyond this make the next submit wait for the writer. A game writes a few keys
// at a time; only a loop of writes outruns a device's syncs for long.
constexpr size_t kMaxPending = 4096;

}  // namespace

StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void StoreWriter::startThread() {
#ifndef __EMSCRIPTEN__  // the browser build has no threads: it keeps committing at once
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { run(); });
#endif
}

void StoreWriter::makeRoom(std::unique_lock<std::mutex>& lock, size_t count) {
  if (!thread_.joinable()) return;
  finished_.wait(lock, [&] { return pendingCount_ == 0 || pendingCount_ + count <= kMaxPending; });
}

void StoreWriter::afterSubmit(std::unique_lock<std::mutex>& lock) {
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

void StoreWriter::drain() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return done_.load(std::memory_order_relaxed) >= queued_; });
}

std::optional<std::string> StoreWriter::takeFailure() {
  if (!failed()) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (failureTaken_ || failure_.empty()) return std::nullopt;
  failureTaken_ = true;
  return failure_;
}

void StoreWriter::commitTaken(std::vector<StoreWrite>& writes, size_t count) {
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

void StoreWriter::run() {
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

}  // namespace engine
