/*
 * Computes how many screen pixels a reference unit covers and keeps the list of enabled canvases.
 * The member scaleFor() picks one of two static formulas by scaleMode. onEnable() and onDisable()
 * maintain the list, and each canvas remembers its own index there, so the indices must follow
 * every shift.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_registry.h"

template <>
std::span<const char* const> engine::enumNames<engine::CanvasScaleMode>() {
  static constexpr const char* kNames[] = {"MatchWidthOrHeight", "Expand"};
  return kNames;
}

namespace engine {
namespace {
// Starts at 1, so 0 marks a canvas that was never enabled.
uint64_t gNextEnableOrder = 1;
}

REDOUBT_COMPONENT(Canvas) {
  t.field("referenceWidth", &Canvas::referenceWidth);
  t.field("referenceHeight", &Canvas::referenceHeight);
  t.field("scaleMode", &Canvas::scaleMode);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("sortOrder", &Canvas::sortOrder);
}

float Canvas::scaleFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight,
                       float match) {
  // A zero size would otherwise divide by zero or give an infinite logarithm.
  if (referenceWidth <= 0.0f || referenceHeight <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) return 1.0f;
  const float m = std::clamp(match, 0.0f, 1.0f);
  // Blending the logarithms keeps the result between the two ratios and symmetric in them.
  const float byWidth = std::log2(screenWidth / referenceWidth);
  const float byHeight = std::log2(screenHeight / referenceHeight);
  // For 2400x1080 on 1280x720 the ratios are 1.875 and 1.5: match 0 gives 1.875, 1 gives 1.5, and
  // 0.5 gives about 1.68, the root of their product.
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

float Canvas::expandScaleFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight) {
  if (referenceWidth <= 0.0f || referenceHeight <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) return 1.0f;
  return std::min(screenWidth / referenceWidth, screenHeight / referenceHeight);
}

float Canvas::scaleFor(float screenWidth, float screenHeight) const {
  return scaleMode == CanvasScaleMode::Expand
             ? expandScaleFor(screenWidth, screenHeight, referenceWidth, referenceHeight)
             : scaleFor(screenWidth, screenHeight, referenceWidth, referenceHeight, matchWidthOrHeight);
}

std::vector<Canvas*>& Canvas::list() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

const std::vector<Canvas*>& Canvas::enabledCanvases() { return list(); }

void Canvas::onEnable() {
  // Already listed; only one index is remembered, so a second entry could not be removed.
  if (laidOut_.listIndex >= 0) return;
  laidOut_.valid = false;
  laidOut_.enableOrder = gNextEnableOrder++;
  auto& l = list();
  l.push_back(this);
  laidOut_.listIndex = static_cast<int>(l.size()) - 1;
}

void Canvas::onDisable() {
  if (laidOut_.listIndex < 0) return;
  auto& l = list();
  l.erase(l.begin() + laidOut_.listIndex);
  // Entries behind the gap moved down by one: after removing index 1 of four, the former 2 and 3
  // become 1 and 2.
  for (size_t i = static_cast<size_t>(laidOut_.listIndex); i < l.size(); ++i) l[i]->laidOut_.listIndex = static_cast<int>(i);
  laidOut_.listIndex = -1;
}

}  // namespace engine
