#include "engine/core/wall_clock.h"

#include <chrono>
#include <ctime>

#include "engine/core/globals.h"

namespace engine {

namespace {

// An int so scripts can set it; it holds times up to 2038, which is all a test needs.
int fixedSeconds = 0;

const bool registered = [] {
  GlobalRegistry::instance().add("clock_FixedTime", &fixedSeconds);
  return true;
}();

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int daysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int>(doe) - 719468;
}

}  // namespace

int64_t wallClockSeconds() {
  if (fixedSeconds != 0) return fixedSeconds;
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setWallClockSeconds(int64_t secondsSinceEpoch) { fixedSeconds = static_cast<int>(secondsSinceEpoch); }

int localDayNumber(int64_t secondsSinceEpoch) {
  std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  localtime_r(&t, &local);
  return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday));
}

}  // namespace engine
