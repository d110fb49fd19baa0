#pragma once
// What scripts name after an object's path: a member of one of its components, or of its
// Transform. Vector fields are read whole ("1 2 3"), by component (Type.field.x .y .z .w) or by
// length (|Type.field|).
#include <string>
#include <string_view>

#include "engine/app/scenario_compare.h"

namespace engine {

// "Type.field", "Type.field.y" or "|Type.field|", split into its parts.
struct MemberPath {
  std::string type;
  std::string member;
  int component = -1;  // 0..3 for .x .y .z .w
  bool length = false;
};
std::string parseMemberPath(std::string_view text, MemberPath& out);

// Reads or writes a member of the object at `path`; an empty text on success, else what is
// wrong (no object, no component, no field, not a vector...). `Transform` is every object's.
std::string readMember(std::string_view path, const MemberPath& m, Reading& out);
std::string writeMember(std::string_view path, const MemberPath& m, const std::string& text);

}  // namespace engine
