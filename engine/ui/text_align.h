#pragma once
// The nine alignments of a label in its box.
namespace engine {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight };

// 0 left / upper, 1 centre / middle, 2 right / lower.
inline int horizontalIndex(TextAlign a) { return static_cast<int>(a) % 3; }
inline int verticalIndex(TextAlign a) { return static_cast<int>(a) / 3; }

}  // namespace engine
