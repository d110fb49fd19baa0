#pragma once
// The font atlas's image kept in a file between runs: a small header (a tag, a version, the key
// of the fonts and settings it was made from, its size) and the bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Bump when the image's meaning changes without the key's inputs changing.
constexpr uint32_t kAtlasCacheVersion = 1;

// True and `out` filled when the file holds an image of exactly this key and size; a missing,
// stale, torn or foreign file gives false and `out` empty.
bool readAtlasCache(const std::string& file, uint64_t key, int width, int height, std::vector<uint8_t>& out);
// Writes beside the file and renames over it, so a run killed half-way leaves no torn file;
// failures are logged and otherwise ignored (the next run renders again).
void writeAtlasCache(const std::string& file, uint64_t key, int width, int height, const std::vector<uint8_t>& pixels);

}  // namespace engine
