#include "engine/audio/sample_block.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/heap_stats.h"

namespace engine {

SampleBlock::SampleBlock(size_t count) : count_(count), bytes_(count * sizeof(float)) {
  if (count == 0) return;
  data_ = std::calloc(count, sizeof(float));
  if (!data_) throw std::bad_alloc();
  noteAllocation(bytes_);
}

SampleBlock::~SampleBlock() { release(); }

SampleBlock::SampleBlock(SampleBlock&& other) noexcept { *this = std::move(other); }

SampleBlock& SampleBlock::operator=(SampleBlock&& other) noexcept {
  if (this == &other) return *this;
  release();
  data_ = std::exchange(other.data_, nullptr);
  count_ = std::exchange(other.count_, 0);
  bytes_ = std::exchange(other.bytes_, 0);
  steps_ = std::exchange(other.steps_, false);
  return *this;
}

void SampleBlock::release() {
  if (!data_) return;
  std::free(data_);
  noteRelease(bytes_);
  data_ = nullptr;
  count_ = bytes_ = 0;
}

void SampleBlock::truncate(size_t count) { count_ = std::min(count, count_); }

float SampleBlock::toSteps() {
  float peak = 0.0f;
  for (float s : *this) peak = std::max(peak, std::fabs(s));
  const float step = peak > 0.0f ? peak / 32767.0f : 1.0f;  // a silent block: every step 0
  const float toSteps = 1.0f / step;
  // In pieces through local arrays (the bytes are copied, never read as both types): the steps
  // of samples [s, s + k) land in bytes [2s, 2s + 2k), over samples already read.
  constexpr size_t kPiece = 256;
  float in[kPiece];
  int16_t out[kPiece];
  auto* bytes = static_cast<unsigned char*>(data_);
  for (size_t s = 0; s < count_; s += kPiece) {
    const size_t k = std::min(kPiece, count_ - s);
    std::memcpy(in, bytes + s * sizeof(float), k * sizeof(float));
    for (size_t i = 0; i < k; ++i) {
      out[i] = static_cast<int16_t>(std::clamp(std::lrint(in[i] * toSteps), -32767L, 32767L));
    }
    std::memcpy(bytes + s * sizeof(int16_t), out, k * sizeof(int16_t));
  }
  steps_ = true;
  const size_t kept = count_ * sizeof(int16_t);
  if (kept == 0) {
    release();
    return step;
  }
  // Shrinking keeps the block where it is (glibc splits it, or remaps a mapped one).
  if (void* smaller = std::realloc(data_, kept)) {
    data_ = smaller;
    noteRelease(bytes_);
    noteAllocation(kept);
    bytes_ = kept;
  }
  return step;
}

}  // namespace engine
