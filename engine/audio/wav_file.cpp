/*
 * Stores audio as 32-bit float WAV and reads it back. open writes a header for zero frames to hold
 * the place, write appends samples and counts frames, and close returns to the start to write the
 * header again with the real sizes. A failed write is kept in failed_ and comes out as the result
 * of close. readWav loads the whole file and walks its chunks up to the samples.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

constexpr uint16_t kFormatFloat = 3;

void put16(unsigned char* p, uint16_t v) {
  p[0] = v & 0xff;
  p[1] = v >> 8;
}
void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xff;
}
// The top byte is widened to unsigned before the shift, since a value of 128 or more would reach
// the sign bit of an int.
uint32_t get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// RIFF header, "fmt " chunk and the head of the "data" chunk: 44 bytes.
void header(unsigned char* h, int channels, uint64_t frames) {
  // The cap leaves room for the 36 header bytes that the RIFF size also counts, so 36 + data
  // cannot wrap. 100 stereo frames give 100 * 2 * 4 = 800 data bytes and a RIFF size of 836.
  const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(frames * channels * 4, 0xffffffffu - 36));
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, kFormatFloat);
  put16(h + 22, static_cast<uint16_t>(channels));
  put32(h + 24, kMixRate);
  put32(h + 28, kMixRate * channels * 4);
  put16(h + 32, static_cast<uint16_t>(channels * 4));
  put16(h + 34, 32);
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, data);
}

}  // namespace

bool WavWriter::open(const std::string& path, int channels) {
  close();
  channels_ = channels;
  frames_ = 0;
  failed_ = false;
  error_.clear();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = path + ": " + std::strerror(errno);
    return false;
  }
  unsigned char h[44];
  header(h, channels_, 0);
  failed_ = std::fwrite(h, sizeof h, 1, file_) != 1;
  return true;
}

void WavWriter::write(const float* samples, int frames) {
  if (!file_ || frames <= 0) return;
  // Little-endian floats on every platform we build for.
  const size_t n = static_cast<size_t>(frames) * channels_;
  if (std::fwrite(samples, sizeof(float), n, file_) != n) failed_ = true;
  frames_ += static_cast<uint64_t>(frames);
}

bool WavWriter::close() {
  if (!file_) return !failed_;
  unsigned char h[44];
  header(h, channels_, frames_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, sizeof h, 1, file_) != 1) failed_ = true;
  // fclose flushes what is still buffered, so a full disk may show up only here.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_ && error_.empty()) error_ = "writing the WAV file failed";
  return !failed_;
}

bool readWav(const std::string& path, WavData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = path + ": not a WAV file";
    return false;
  }
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* c = bytes.data() + at;
    const uint32_t size = get32(c + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap.
    if (size > bytes.size() - body) {
      error = path + ": a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16) {
      if (get16(c + 8) != kFormatFloat || get16(c + 22) != 32) {
        error = path + ": not 32-bit float samples";
        return false;
      }
      out.channels = get16(c + 10);
      out.rate = static_cast<int>(get32(c + 12));
      haveFormat = out.channels > 0;
    } else if (std::memcmp(c, "data", 4) == 0) {
      if (!haveFormat) {
        error = path + ": samples before the format";
        return false;
      }
      // Bytes after the last whole float are dropped: a size of 10 gives 2 samples.
      out.samples.resize(size / 4);
      std::memcpy(out.samples.data(), bytes.data() + body, out.samples.size() * 4);
      return true;
    }
    // Chunks start at even offsets, so an odd size is followed by a pad byte: a body at 20 of size
    // 5 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  error = path + ": no samples";
  return false;
}

}  // namespace engine
