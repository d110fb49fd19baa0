#pragma once
// WAV files of the mixer's output: 32-bit float PCM at kMixRate, interleaved stereo, as the
// mixer writes it (so a capture measures exactly what a device would have played).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter() { close(); }
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates (or replaces) the file; false with the reason in error() when it cannot.
  bool open(const std::string& path, int channels = 2);
  // Appends frames × channels interleaved samples.
  void write(const float* samples, int frames);
  // Writes the sizes into the header and closes; false when any write failed.
  bool close();
  bool isOpen() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 2;
  uint64_t frames_ = 0;
  bool failed_ = false;
  std::string error_;
};

struct WavData {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved
};

// Reads a float WAV as WavWriter writes it (format 3, 32 bits); false with a reason for
// anything else.
bool readWav(const std::string& path, WavData& out, std::string& error);

}  // namespace engine
