#pragma once
// Samples in one malloc'd block, counted as our own heap (engine/core/heap_stats.h). A finished
// sound is turned from floats into 16-bit steps of its peak where it lies, and the block shrunk
// in place: making a clip never holds both forms of a music loop's megabytes at once.
#include <cstddef>
#include <cstdint>

namespace engine {

class SampleBlock {
 public:
  SampleBlock() = default;
  explicit SampleBlock(size_t count);  // `count` floats, all 0; throws std::bad_alloc
  ~SampleBlock();
  SampleBlock(SampleBlock&& other) noexcept;
  SampleBlock& operator=(SampleBlock&& other) noexcept;
  SampleBlock(const SampleBlock&) = delete;
  SampleBlock& operator=(const SampleBlock&) = delete;

  size_t size() const { return count_; }
  bool holdsSteps() const { return steps_; }

  // While it holds floats.
  float* floats() { return static_cast<float*>(data_); }
  const float* floats() const { return static_cast<const float*>(data_); }
  float& operator[](size_t i) { return floats()[i]; }
  float operator[](size_t i) const { return floats()[i]; }
  float* begin() { return floats(); }
  float* end() { return floats() + count_; }
  const float* begin() const { return floats(); }
  const float* end() const { return floats() + count_; }
  // Keeps the first `count` samples (the memory stays until toSteps).
  void truncate(size_t count);

  // Turns the floats into 16-bit steps of their peak and gives the rest of the block back;
  // returns the size of a step (1 for a silent block).
  float toSteps();
  // Once it holds steps.
  const int16_t* steps() const { return static_cast<const int16_t*>(data_); }

 private:
  void release();

  void* data_ = nullptr;
  size_t count_ = 0;
  size_t bytes_ = 0;
  bool steps_ = false;
};

}  // namespace engine
