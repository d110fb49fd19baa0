/*
 * Reveals text on a label through a routine that turns elapsed time into a number of code points
 * and shows that much of the text each frame. Run starts one routine per call, and each keeps its
 * own text and progress.
 */
#include "game/effects/type_writer_effect.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

REDOUBT_COMPONENT(TypeWriterEffect) { t.field("TypingSpeed", &TypeWriterEffect::TypingSpeed); }

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the remaining bytes each begin a code point.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The bytes of the first `count` code points.
std::string_view FirstCodePoints(std::string_view s, size_t count) {
  size_t i = 0;
  for (size_t seen = 0; i < s.size(); ++i) {
    // Stops at the lead byte after the wanted ones, keeping trailing bytes whole: a two-byte
    // letter followed by "a", with count 1, gives 2 bytes.
    if (!IsContinuationByte(s[i]) && seen++ == count) break;
  }
  return s.substr(0, i);
}

}  // namespace

void TypeWriterEffect::Run(std::string TextToType, engine::Text* textLabel) {
  if (!textLabel) return;
  startRoutine(Reveal(std::move(TextToType), engine::Ref<engine::Text>(textLabel)));
}

// Parameters are by value because the coroutine outlives the call that starts it.
engine::Routine TypeWriterEffect::Reveal(std::string text, engine::Ref<engine::Text> label) {
  const size_t length = CodePoints(text);
  double t = 0.0;
  size_t count = 0;
  while (count < length) {
    // Fetched again after each suspension, as the label may have gone meanwhile.
    engine::Text* l = label.get();
    if (!l) co_return;
    t += static_cast<double>(engine::deltaTime()) * TypingSpeed;
    count = static_cast<size_t>(std::clamp(std::floor(t), 0.0, static_cast<double>(length)));
    l->setText(FirstCodePoints(text, count));
    co_await engine::nextFrame();
  }
  // For an empty text the loop is skipped and this clears the label.
  if (engine::Text* l = label.get()) l->setText(text);
}
