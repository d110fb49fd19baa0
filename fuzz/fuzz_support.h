/*
 * Gives a fuzz target a folder to work in: scratch() makes it once per process, reset() empties a
 * directory and write() fills a file from raw bytes.
 */
#pragma once
// A scratch folder of the fuzzing process's own, emptied for each input.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline const std::filesystem::path& scratch() {
  // The process id keeps fuzzers running side by side out of each other's files.
  static const std::filesystem::path dir = [] {
    engine::setLogStderrLevel(engine::LogLevel::Error);
    auto d = std::filesystem::temp_directory_path() / ("redoubt-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// The error code overloads report failures without throwing, so a missing directory is simply
// created.
inline void reset(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
}

inline void write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
