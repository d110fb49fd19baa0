#pragma once
// Layer masks for physics queries and the layer-collision matrix. An object's layer is 0..31;
// bit n of a mask stands for layer n.
#include <cstdint>

namespace engine {

using LayerMask = uint32_t;

inline constexpr int kLayerCount = 32;
// Objects on this layer are skipped by queries that use the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

// The bit of one layer; no bit for a layer outside 0..31.
constexpr LayerMask layerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
}

}  // namespace engine
