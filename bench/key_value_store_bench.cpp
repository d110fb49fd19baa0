// Cost of a committed store write (one transaction, synced to the device) and of a cached read.
// Wall time, not CPU time: a write mostly waits for the device.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

 private:
  fs::path folder_;
  std::unique_ptr<engine::KeyValueStore> store_;
};

// Keys cycle through a small set, as a game's settings and progress do.
constexpr int kKeyCount = 32;

std::vector<std::string> keys() {
  std::vector<std::string> names;
  for (int i = 0; i < kKeyCount; ++i) names.push_back(engine::concat("bench.key.", i));
  return names;
}

void BM_KeyValueStoreSetInt(benchmark::State& state) {
  TempStore store;
  std::vector<std::string> names = keys();
  int i = 0;
  for (auto _ : state) {
    (*store).setInt(names[i % kKeyCount], i);
    ++i;
  }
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
