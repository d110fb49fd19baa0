// Cost of a store write on the caller's thread (the cache updated and the write queued; the
// writer thread syncs it to the device behind), of a batch, of a write that is waited for until
// it is on the device, and of a cached read. Wall time, not CPU time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temp folder, removed with it.
class TempStore {
 public:
  TempStore() : folder_(fs::temp_directory_path() / engine::concat("redoubt-kv-bench-", getpid())) {
    fs::remove_all(folder_);
    store_ = engine::KeyValueStore::open((folder_ / "bench.db").string());
  }
  ~TempStore() {
    store_.reset();
    fs::remove_all(folder_);
  }
  engine::KeyValueStore& operator*() { return *store_; }
  // Returns once the writer has committed everything queued (without the flush's checkpoint).
  // Spins rather than sleeps: a game thread is busy in its frame when it writes, and a thread
  // just woken from a sleep pays for its cold core in the next call measured.
  void waitForWriter() {
    const uint64_t last = store_->queuedWrites();
    while (store_->committedWrites() < last) std::this_thread::yield();
  }

 private:
  fs::path folder_;
  std::unique_ptr<engine::KeyValueStore> store_;
};

// Keys cycle through a small set, as a game's settings and progress do; longer than a short
// string's inline buffer, as many of the game's keys are.
constexpr int kKeyCount = 32;

std::vector<std::string> keys() {
  std::vector<std::string> names;
  for (int i = 0; i < kKeyCount; ++i) names.push_back(engine::concat("progress.level.", i, ".best-time"));
  return names;
}

void reportAllocations(benchmark::State& state, uint64_t allocations) {
  state.counters["allocs_per_write"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}

// A burst of writes: the writer is busy syncing while more are queued.
void BM_KeyValueStoreSetInt(benchmark::State& state) {
  TempStore store;
  std::vector<std::string> names = keys();
  // The queue's two buffers (the one filled, the one the writer takes) grow once each.
  for (int burst = 0; burst < 3; ++burst) {
    for (int i = 0; i < 1000; ++i) (*store).setInt(names[i % kKeyCount], i);
    store.waitForWriter();
  }
  int i = 0;
  uint64_t before = bench::allocStats().allocations;
  for (auto _ : state) {
    (*store).setInt(names[i % kKeyCount], i);
    ++i;
  }
  reportAllocations(state, bench::allocStats().allocations - before);
}
BENCHMARK(BM_KeyValueStoreSetInt)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_KeyValueStoreSetFloat(benchmark::State& state) {
  TempStore store;
  std::vector<std::string> names = keys();
  int i = 0;
  for (auto _ : state) {
    (*store).setFloat(names[i % kKeyCount], static_cast<float>(i) * 0.5f);
    ++i;
  }
}
BENCHMARK(BM_KeyValueStoreSetFloat)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One write now and then, as a game makes them: the writer is idle and is woken for each.
void BM_KeyValueStoreSetIntToAnIdleWriter(benchmark::State& state) {
  TempStore store;
  std::vector<std::string> names = keys();
  int i = 0;
  for (auto _ : state) {
    store.waitForWriter();
    auto start = std::chrono::steady_clock::now();
    (*store).setInt(names[i % kKeyCount], i);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ++i;
  }
}
BENCHMARK(BM_KeyValueStoreSetIntToAnIdleWriter)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A level's completion: a few keys in one transaction, on the caller's thread.
void BM_KeyValueStoreBatchOfFour(benchmark::State& state) {
  TempStore store;
  std::vector<std::string> names = keys();
  int i = 0;
  for (auto _ : state) {
    (*store).batch().setInt(names[0], i).setInt(names[1], i).setFloat(names[2], 0.5f).setInt(names[3], i).commit();
    ++i;
  }
}
BENCHMARK(BM_KeyValueStoreBatchOfFour)->Iterations(300)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A write waited for until the device has it: what a write cost on the caller's thread before
// the writer thread took it over.
void BM_KeyValueStoreSetIntCommitted(benchmark::State& state) {
  TempStore store;
  std::vector<std::string> names = keys();
  int i = 0;
  for (auto _ : state) {
    (*store).setInt(names[i % kKeyCount], i);
    store.waitForWriter();
    ++i;
  }
}
BENCHMARK(BM_KeyValueStoreSetIntCommitted)->Iterations(300)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_KeyValueStoreGetInt(benchmark::State& state) {
  TempStore store;
  std::vector<std::string> names = keys();
  for (int i = 0; i < kKeyCount; ++i) (*store).setInt(names[i], i);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize((*store).getInt(names[i % kKeyCount], 0));
    ++i;
  }
}
BENCHMARK(BM_KeyValueStoreGetInt)->Unit(benchmark::kNanosecond);

}  // namespace
