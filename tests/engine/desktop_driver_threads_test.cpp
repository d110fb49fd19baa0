// The rasteriser's threads are bound one to a core only where the process's set of cores is
// small and holds them all with at most one to spare; elsewhere nothing is bound.
#include "engine/app/desktop_driver_threads.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Named threads that wait until the fixture ends, as a driver's rasterisers wait for work.
class NamedThreads {
 public:
  NamedThreads(const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
      threads_.emplace_back([this, name = prefix + std::to_string(i)] {
        pthread_setname_np(pthread_self(), name.c_str());
        ++named_;
        while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
    }
    while (named_ < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~NamedThreads() {
    done_ = true;
    for (auto& t : threads_) t.join();
  }
  // The one core each thread is bound to, or -1 for a thread free to run on several.
  std::vector<int> boundCores() {
    std::vector<int> cores;
    for (auto& t : threads_) {
      cpu_set_t set;
      CPU_ZERO(&set);
      pthread_getaffinity_np(t.native_handle(), sizeof set, &set);
      int core = -1;
      if (CPU_COUNT(&set) == 1)
        for (int c = 0; c < CPU_SETSIZE; ++c)
          if (CPU_ISSET(c, &set)) core = c;
      cores.push_back(core);
    }
    return cores;
  }

 private:
  std::vector<std::thread> threads_;
  std::atomic<int> named_{0};
  std::atomic<bool> done_{false};
};

// Holds the calling thread to its first `count` cores, as taskset holds a process, and gives its
// set back at the end. Threads started meanwhile inherit the smaller set.
class HeldToCores {
 public:
  explicit HeldToCores(int count) {
    sched_getaffinity(0, sizeof before_, &before_);
    CPU_ZERO(&held_);
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < count; ++c)
      if (CPU_ISSET(c, &before_)) CPU_SET(c, &held_), ++n;
    sched_setaffinity(0, sizeof held_, &held_);
  }
  ~HeldToCores() { sched_setaffinity(0, sizeof before_, &before_); }
  bool holds(int core) const { return core >= 0 && CPU_ISSET(core, &held_); }

 private:
  cpu_set_t before_, held_;
};

int coresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  return CPU_COUNT(&set);
}

TEST(SpreadRasteriserThreads, BindsEachThreadToACoreOfItsOwnOnlyOnASmallSetThatHoldsThemAll) {
  struct Case {
    int cores, threads, bound;
  };
  const Case cases[] = {
      {2, 2, 2},                                  // a process held to two cores, two rasterisers
      {3, 2, 2},                                  // one core to spare, for the main thread
      {4, 2, 0},                                  // spare cores: the kernel places them
      {2, 3, 0},                                  // more threads than cores: no core of their own
      {engine::kMaxSpreadCores + 1, engine::kMaxSpreadCores + 1, 0},  // a large set
  };
  for (const Case& c : cases) {
    if (coresAvailable() < c.cores) continue;  // a small machine cannot hold the larger sets
    SCOPED_TRACE(std::to_string(c.threads) + " threads on " + std::to_string(c.cores) + " cores");
    HeldToCores held(c.cores);
    NamedThreads rasterisers("spreadtest-", c.threads);
    NamedThreads others("othertest-", 1);
    EXPECT_EQ(engine::spreadRasteriserThreads("spreadtest-"), c.bound);
    const std::vector<int> cores = rasterisers.boundCores();
    if (c.bound) {
      const std::set<int> distinct(cores.begin(), cores.end());
      EXPECT_EQ(distinct.size(), cores.size()) << "two threads share a core";
      for (int core : cores) EXPECT_TRUE(held.holds(core)) << "bound outside the process's cores: " << core;
    } else {
      for (int core : cores) EXPECT_EQ(core, -1) << "a thread was bound";
    }
    EXPECT_EQ(others.boundCores(), std::vector<int>{-1}) << "a thread of another name was bound";
    cpu_set_t mine;
    sched_getaffinity(0, sizeof mine, &mine);
    EXPECT_EQ(CPU_COUNT(&mine), c.cores) << "the calling thread was bound";
  }
}

}  // namespace
#endif
