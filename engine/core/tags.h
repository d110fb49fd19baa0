#pragma once
// Scene tags, interned to small ids so that comparing a tag costs an integer compare.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using TagId = uint16_t;
inline constexpr TagId kUntagged = 0;  // the tag "Untagged"

// The id of a tag name, interning it on first use. "" and "Untagged" give kUntagged.
TagId tagId(std::string_view name);
// The id of a tag name if it was ever interned, else kUntagged (no interning).
TagId findTagId(std::string_view name);
const std::string& tagName(TagId id);
// Number of interned tags (ids run from 0 to tagCount() - 1).
int tagCount();

}  // namespace engine
