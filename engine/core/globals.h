#pragma once
// Game-wide variables made reachable by name, for scenario scripts ("expect-global g_UserCash
// 300"). The game registers its statics once; an array registers its elements as NAME[i].
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/string_hash.h"
#include "engine/core/value.h"

namespace engine {

class GlobalRegistry {
 public:
  static GlobalRegistry& instance();

  void add(std::string_view name, int* v);
  void add(std::string_view name, float* v);
  void add(std::string_view name, bool* v);
  void add(std::string_view name, std::string* v);
  void addArray(std::string_view name, std::span<int> elements);

  // The value, or monostate for an unknown name (or an index out of range).
  Value get(std::string_view name) const;
  // False for an unknown name or a value of the wrong kind.
  bool set(std::string_view name, const Value& v);
  bool has(std::string_view name) const;

 private:
  struct Entry {
    std::function<Value()> get;
    std::function<bool(const Value&)> set;
  };
  StringMap<Entry> entries_;
};

}  // namespace engine
