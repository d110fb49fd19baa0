#pragma once
// The shortest decimal text that reads back as the same float, written into a buffer without the
// heap: std::to_chars where the C++ library has it for floats, else the same text from printf
// (the browser build's library lacks the float overloads).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace engine {

// What std::to_chars writes, from printf: the fewest digits that read back as the value, in
// fixed or scientific form, whichever is shorter (fixed on a tie). Empty when the buffer is
// too small.
inline std::string_view floatCharsByPrintf(char* first, char* last, float value) {
  char sci[32];
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(sci, nullptr) == value) break;
  }
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
  const char* e = std::strchr(sci, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  char fixed[64];
  const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
  const char* best = std::strlen(fixed) <= std::strlen(sci) ? fixed : sci;
  const size_t n = std::strlen(best);
  if (n > static_cast<size_t>(last - first)) return {};
  std::memcpy(first, best, n);
  return std::string_view(first, n);
}

// Empty when the buffer is too small.
inline std::string_view floatChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::to_chars(first, last, value);
  return ec == std::errc() ? std::string_view(first, static_cast<size_t>(end - first)) : std::string_view();
#else
  return floatCharsByPrintf(first, last, value);
#endif
}

}  // namespace engine
