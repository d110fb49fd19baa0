#pragma once
// The shortest decimal text that reads back as the same float, written into a buffer without the
// heap: std::to_chars where the C++ library has it for floats, else the shortest %g that
// round-trips (the browser build's library lacks the float overloads).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {

// Empty when the buffer is too small.
inline std::string_view floatChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::to_chars(first, last, value);
  return ec == std::errc() ? std::string_view(first, static_cast<size_t>(end - first)) : std::string_view();
#else
  const int size = static_cast<int>(last - first);
  for (int precision = 1; precision <= 9; ++precision) {
    const int n = std::snprintf(first, static_cast<size_t>(size), "%.*g", precision, static_cast<double>(value));
    if (n < 0 || n >= size) return {};
    if (std::strtof(first, nullptr) == value || precision == 9) return std::string_view(first, static_cast<size_t>(n));
  }
  return {};
#endif
}

}  // namespace engine
