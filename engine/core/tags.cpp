/*
 * Interns tag names in one shared table: a vector gives the name at each id, a map gives the id of
 * each name, and tagId appends to both so that they stay in step.
 */
#include "engine/core/tags.h"

#include <vector>

#include "engine/core/string_hash.h"

namespace engine {
namespace {

struct TagTable {
  std::vector<std::string> names{"Untagged"};
  StringMap<TagId> ids{{"Untagged", kUntagged}};
};

TagTable& table() {
  static TagTable t;
  return t;
}

}  // namespace

TagId tagId(std::string_view name) {
  if (name.empty()) return kUntagged;
  TagTable& t = table();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  // The next id is the current count: with only "Untagged" present, the first new name gets 1.
  auto id = static_cast<TagId>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

TagId findTagId(std::string_view name) {
  TagTable& t = table();
  auto it = t.ids.find(name);
  return it == t.ids.end() ? kUntagged : it->second;
}

const std::string& tagName(TagId id) {
  TagTable& t = table();
  return id < t.names.size() ? t.names[id] : t.names[0];
}

int tagCount() { return static_cast<int>(table().names.size()); }

}  // namespace engine
