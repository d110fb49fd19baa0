// The scenario parser on arbitrary text (parsing only: no world runs the commands).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/scenario.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::scratch();  // quiets the log
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ScenarioRunner runner;
  runner.loadText(text, "fuzz");
  engine::splitScriptLine(text);
  return 0;
}
