#include "engine/physics/physics_allocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace engine {

namespace {

// Every block has a 16-byte header in front holding its size class (kLarge for a pass-through
// block), so a free knows its list and the block keeps 16-byte alignment.
constexpr size_t kHeader = 16;
constexpr size_t kGranule = 16;
constexpr size_t kClasses = kLargestRecycled / kGranule;
constexpr uint32_t kLarge = 0xffffffffu;
constexpr size_t kFirstChunk = 32;
constexpr size_t kFirstChunkBytes = 16 * 1024;  // small classes start with more blocks
constexpr size_t kLargestChunk = 4096;

struct FreeBlock {
  FreeBlock* next;
};

void* mallocBacking(size_t n) { return std::malloc(n); }
void freeBacking(void* p) { std::free(p); }

PhysicsBlockBacking gBacking{mallocBacking, freeBacking};
FreeBlock* gFree[kClasses] = {};
size_t gMade[kClasses] = {};  // blocks carved per class
// Bullet runs on the game thread; the lock only keeps the lists sound if it ever does not.
std::atomic_flag gLock = ATOMIC_FLAG_INIT;
uint64_t gChunks = 0, gLarge = 0;
int64_t gIdleBytes = 0;

struct Locked {
  Locked() {
    while (gLock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Locked() { gLock.clear(std::memory_order_release); }
};

uint32_t& classOf(void* user) { return *reinterpret_cast<uint32_t*>(static_cast<char*>(user) - kHeader); }
size_t classBytes(size_t cls) { return (cls + 1) * kGranule; }

// Carves a new chunk onto the class's free list; false when the backing allocator fails.
bool refill(size_t cls) {
  const size_t stride = kHeader + classBytes(cls);
  const size_t first = std::max(kFirstChunk, kFirstChunkBytes / stride);
  const size_t count = std::clamp(gMade[cls], first, kLargestChunk);
  char* chunk = static_cast<char*>(gBacking.allocate(count * stride));
  if (!chunk) return false;
  ++gChunks;
  gMade[cls] += count;
  for (size_t i = count; i-- > 0;) {
    void* user = chunk + i * stride + kHeader;
    classOf(user) = static_cast<uint32_t>(cls);
    auto* b = static_cast<FreeBlock*>(user);
    b->next = gFree[cls];
    gFree[cls] = b;
  }
  gIdleBytes += static_cast<int64_t>(count * classBytes(cls));
  return true;
}

}  // namespace

void* physicsBlockAllocate(size_t bytes) {
  const size_t cls = bytes == 0 ? 0 : (bytes - 1) / kGranule;
  if (cls < kClasses) {
    Locked lock;
    if (!gFree[cls] && !refill(cls)) return nullptr;
    FreeBlock* b = gFree[cls];
    gFree[cls] = b->next;
    gIdleBytes -= static_cast<int64_t>(classBytes(cls));
    return b;
  }
  void* base = gBacking.allocate(kHeader + bytes);
  if (!base) return nullptr;
  void* user = static_cast<char*>(base) + kHeader;
  classOf(user) = kLarge;
  Locked lock;
  ++gLarge;
  return user;
}

void physicsBlockRelease(void* user) {
  if (!user) return;
  const uint32_t cls = classOf(user);
  if (cls == kLarge) {
    gBacking.release(static_cast<char*>(user) - kHeader);
    return;
  }
  Locked lock;
  auto* b = static_cast<FreeBlock*>(user);
  b->next = gFree[cls];
  gFree[cls] = b;
  gIdleBytes += static_cast<int64_t>(classBytes(cls));
}

void installPhysicsAllocator(PhysicsBlockBacking backing) {
  if (backing.allocate && backing.release) gBacking = backing;
  btAlignedAllocSetCustom(physicsBlockAllocate, physicsBlockRelease);
}

PhysicsBlockStats physicsBlockStats() {
  Locked lock;
  return {gChunks, gLarge, gIdleBytes};
}

}  // namespace engine
