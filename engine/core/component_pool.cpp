// Memory for components: one free list per size class of 16 bytes, up to 2 KiB. Blocks are
// never given back; a removed component's block waits for the next component of its size, so
// a steady stream of template copies (shots, effects) allocates nothing once warmed up. Larger
// components use the global heap. Main thread only, like the world.
#include <array>
#include <new>

#include "engine/core/component.h"

namespace engine {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kMaxPooled = 2048;

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kMaxPooled / kGrain + 1>& freeLists() {
  static std::array<FreeBlock*, kMaxPooled / kGrain + 1> lists{};
  return lists;
}

std::size_t sizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* Component::operator new(std::size_t size) {
  if (size > kMaxPooled) return ::operator new(size);
  FreeBlock*& head = freeLists()[sizeClass(size)];
  if (FreeBlock* b = head) {
    head = b->next;
    return b;
  }
  return ::operator new(sizeClass(size) * kGrain);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  FreeBlock*& head = freeLists()[sizeClass(size)];
  head = new (p) FreeBlock{head};
}

}  // namespace engine
