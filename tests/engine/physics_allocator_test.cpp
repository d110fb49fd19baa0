// The block recycler Bullet's allocations go through in the game: a freed small block is
// handed out again, so a battle's churn of pairs coming near and parting stops calling the
// backing allocator once its busiest moment has been seen. (The tests call the recycler
// directly; only the executable routes Bullet through it.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/physics/physics_allocator.h"

namespace {

using engine::physicsBlockAllocate;
using engine::physicsBlockRelease;
using engine::physicsBlockStats;

TEST(PhysicsAllocator, BlocksAreAlignedApartAndReusedWithinTheirSizeClass) {
  struct Case {
    size_t first, again;  // freed at `first` bytes, asked for again at `again`
    bool same;            // whether the same block comes back
  };
  const Case cases[] = {{1, 16, true}, {16, 1, true}, {17, 32, true}, {32, 33, false}, {1010, 1024, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.again));
    void* a = physicsBlockAllocate(c.first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    physicsBlockRelease(a);
    void* b = physicsBlockAllocate(c.again);
    EXPECT_EQ(a == b, c.same);
    physicsBlockRelease(b);
  }
  // Blocks alive together never overlap, small or large.
  std::vector<std::pair<unsigned char*, size_t>> live;
  for (size_t size : {24, 24, 24, 500, 500, 3000, 3000, 1}) {
    auto* p = static_cast<unsigned char*>(physicsBlockAllocate(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    std::memset(p, static_cast<int>(live.size() + 1), size);
    live.emplace_back(p, size);
  }
  for (size_t k = 0; k < live.size(); ++k) {
    for (size_t i = 0; i < live[k].second; ++i) ASSERT_EQ(live[k].first[i], k + 1) << "block " << k;
    physicsBlockRelease(live[k].first);
  }
  physicsBlockRelease(nullptr);
}

TEST(PhysicsAllocator, ARepeatedChurnTakesNothingNewAndGrowthTakesFewChunks) {
  // Growth: 20000 blocks of one class alive at once come in a handful of chunks, not one each.
  const engine::PhysicsBlockStats start = physicsBlockStats();
  std::vector<void*> blocks;
  for (int i = 0; i < 20000; ++i) blocks.push_back(physicsBlockAllocate(200));
  const uint64_t chunks = physicsBlockStats().chunks - start.chunks;
  EXPECT_GE(chunks, 1u);
  EXPECT_LE(chunks, 12u);
  EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
  for (void* b : blocks) physicsBlockRelease(b);

  // A churn of several classes takes no chunk after its first round; large blocks pass through.
  engine::PhysicsBlockStats before;
  for (int round = 0; round <= 50; ++round) {
    if (round == 1) before = physicsBlockStats();
    std::vector<void*> pairs;
    for (int i = 0; i < 300; ++i) pairs.push_back(physicsBlockAllocate(static_cast<size_t>(190 + i % 20)));
    void* large = physicsBlockAllocate(engine::kLargestRecycled + 1);
    physicsBlockRelease(large);
    for (void* p : pairs) physicsBlockRelease(p);
  }
  const engine::PhysicsBlockStats after = physicsBlockStats();
  EXPECT_EQ(after.chunks, before.chunks);
  EXPECT_EQ(after.large - before.large, 50u);
  EXPECT_EQ(after.idleBytes, before.idleBytes) << "every small block is back on its list";
}

}  // namespace
