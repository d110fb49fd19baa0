/*
 * Converts an UpGrading between its struct, its content object and its one-line script text. The
 * text written by get has the field order that set parses, so the two must change together.
 */
#include "game/weapons/up_grading.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/field_traits.h"

bool engine::FieldTraits<UpGrading>::load(const Json& j, UpGrading& v, ContentContext& ctx) {
  if (!j.is_object()) {
    ctx.error("expected an object, found " + detail::jsonKind(j));
    return false;
  }
  // A bad field does not stop the loop, so one pass reports all errors. Each load stands before
  // "&& ok" so that it still runs after an earlier failure.
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    ctx.pushField("." + it.key());
    if (it.key() == "u_Current") ok = FieldTraits<float>::load(it.value(), v.u_Current, ctx) && ok;
    else if (it.key() == "u_Max") ok = FieldTraits<float>::load(it.value(), v.u_Max, ctx) && ok;
    else if (it.key() == "u_Price") ok = FieldTraits<int>::load(it.value(), v.u_Price, ctx) && ok;
    else if (it.key() == "u") ok = FieldTraits<int>::load(it.value(), v.u, ctx) && ok;
    else {
      ctx.error("unknown field");
      ok = false;
    }
    ctx.popField();
  }
  return ok;
}

engine::Value engine::FieldTraits<UpGrading>::get(const UpGrading& v) {
  return valueToString(v.u_Current) + " " + valueToString(v.u_Max) + " " + std::to_string(v.u_Price) + " " +
         std::to_string(v.u);
}

bool engine::FieldTraits<UpGrading>::set(UpGrading& v, const Value& x) {
  const std::string* s = std::get_if<std::string>(&x);
  if (!s) return false;
  UpGrading r;
  char tail = 0;
  // The trailing %c catches leftovers: "30 60 500 1" converts four items and is accepted, "30 60
  // 500 1 x" converts five and is refused. Parsing into r leaves v unchanged on failure.
  if (std::sscanf(s->c_str(), "%f %f %d %d %c", &r.u_Current, &r.u_Max, &r.u_Price, &r.u, &tail) != 4) return false;
  v = r;
  return true;
}
