/*
 * Reads and writes object members named by scripts as text. parseMemberPath splits the text into a
 * MemberPath, which readMember and writeMember then resolve against a live object. Both share
 * readWhole, which fetches the full value from the Transform, the enabled flag or a registered
 * field; components and lengths are worked out from that. Problems come back as text, and an empty
 * string means success.
 */
#include "engine/app/scenario_members.h"

#include <cmath>

#include "engine/app/scenario.h"
#include "engine/app/scenario_args.h"
#include "engine/app/scenario_transform.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

// Resets out first, so a reused MemberPath keeps nothing old. After an error out may be partly
// filled and should not be used. "Transform.position.y" gives type Transform, member position and
// component 1.
std::string parseMemberPath(std::string_view text, MemberPath& out) {
  out = MemberPath{};
  std::string_view t = text;
  // The size test keeps a lone "|" from counting as both bars; it falls to the branch below and is
  // refused.
  if (t.size() >= 2 && t.front() == '|' && t.back() == '|') {
    out.length = true;
    t = t.substr(1, t.size() - 2);
  } else if (!t.empty() && (t.front() == '|' || t.back() == '|')) {
    return "a length is written |Type.field|, not \"" + std::string(text) + "\"";
  }
  size_t dot = t.find('.');
  // Refuses a missing dot, an empty type (".x") and an empty member ("Type.").
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= t.size()) {
    return "expected Type.member, got \"" + std::string(text) + "\"";
  }
  out.type = std::string(t.substr(0, dot));
  std::string_view rest = t.substr(dot + 1);
  // A second dot can only introduce an axis, so a member name cannot contain dots itself:
  // "Type.a.b" is refused as an unknown component.
  size_t last = rest.rfind('.');
  if (last != std::string_view::npos) {
    std::string_view axis = rest.substr(last + 1);
    static constexpr std::string_view kAxes[] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i) {
      if (axis == kAxes[i]) out.component = i;
    }
    if (out.component < 0) return "unknown component ." + std::string(axis) + " (use .x .y .z or .w)";
    if (out.length) return "a length takes the whole vector: |Type.field|";
    rest = rest.substr(0, last);
  }
  out.member = std::string(rest);
  return {};
}

namespace {

// Ignores m.component and m.length, which are left to the callers. The order matters: Transform is
// handled before the component lookup, and "enabled" before the field lookup, so a registered
// field of that name would be hidden.
std::string readWhole(SceneObject& o, std::string_view path, const MemberPath& m, Reading& out) {
  if (m.type == kTransformType) {
    if (!readTransform(o, m.member, out)) {
      return "Transform has no member " + m.member + " (position, localPosition, eulerAngles, localEulerAngles, localScale)";
    }
    return {};
  }
  Component* c = ScenarioRunner::findComponent(&o, m.type);
  if (!c) return "object \"" + std::string(path) + "\" has no component " + m.type;
  if (m.member == "enabled") {
    out = scalarReading(c->enabled());
    return {};
  }
  const FieldInfo* f = c->type().field(m.member);
  if (!f) return m.type + " has no field " + m.member;
  out = scalarReading(f->get(*c));
  return {};
}

// Size 0 marks a scalar reading, so the message shows its value; for a vector that is too short it
// gives the number of components.
std::string notAVector(const MemberPath& m, const Reading& r) {
  if (r.size > 0) return m.type + "." + m.member + " has " + std::to_string(r.size) + " components";
  return m.type + "." + m.member + " is not a vector (it reads " + toString(r) + ")";
}

}  // namespace

// Reads into a local first, so out is left alone when an error is returned.
std::string readMember(std::string_view path, const MemberPath& m, Reading& out) {
  SceneObject* o = ScenarioRunner::findObject(path);
  if (!o) return "no object at path \"" + std::string(path) + "\"";
  Reading whole;
  if (std::string e = readWhole(*o, path, m, whole); !e.empty()) return e;
  if (m.component >= 0) {
    // Components count from 0, so .z (2) on a two-component vector is refused, and so is .x on a
    // scalar, whose size is 0.
    if (m.component >= whole.size) return notAVector(m, whole);
    out = Reading{};
    out.value = whole.v[m.component];
    // Keeps the angle mark, so that one component of an Euler reading is still known as an angle.
    out.angles = whole.angles;
  } else if (m.length) {
    if (whole.size == 0) return notAVector(m, whole);
    double sum = 0.0;
    // Summed in double so that squares of large floats don't overflow: components 3 and 4 give 25,
    // then a length of 5.
    for (int i = 0; i < whole.size; ++i) sum += double(whole.v[i]) * whole.v[i];
    out = Reading{};
    out.value = static_cast<float>(std::sqrt(sum));
  } else {
    out = whole;
  }
  return {};
}

// Setting one component is a read, change and write of the whole vector, because setters take
// whole values. The checks come before the write, so a refused text changes nothing.
std::string writeMember(std::string_view path, const MemberPath& m, const std::string& text) {
  if (m.length) return "a length cannot be set";
  SceneObject* o = ScenarioRunner::findObject(path);
  if (!o) return "no object at path \"" + std::string(path) + "\"";
  std::vector<float> numbers;
  if (m.component >= 0) {
    Reading whole;
    MemberPath all = m;
    all.component = -1;
    if (std::string e = readWhole(*o, path, all, whole); !e.empty()) return e;
    if (m.component >= whole.size) return notAVector(m, whole);
    auto n = parseNumber(text);
    if (!n) return "a component takes a number, not \"" + text + "\"";
    // With a current value of 1 2 3, writing 9 to .y gives 1 9 3.
    numbers.assign(whole.v.begin(), whole.v.begin() + whole.size);
    numbers[m.component] = *n;
  }
  if (m.type == kTransformType) {
    // For a whole write the numbers come from the text; writeTransform checks that there are
    // three.
    if (m.component < 0) {
      auto n = parseNumbers(text);
      if (!n) return "Transform." + m.member + " takes three numbers \"X Y Z\", not \"" + text + "\"";
      numbers = *n;
    }
    return writeTransform(*o, m.member, numbers);
  }
  Component* c = ScenarioRunner::findComponent(o, m.type);
  if (!c) return "object \"" + std::string(path) + "\" has no component " + m.type;
  if (m.member == "enabled") {
    auto on = valueAsBool(parseValue(text));
    if (!on) return "enabled takes true or false";
    c->setEnabled(*on);
    return {};
  }
  const FieldInfo* f = c->type().field(m.member);
  if (!f) return m.type + " has no field " + m.member;
  std::string value = text;
  // The changed vector is turned back into text, so whole and component writes take the same
  // parseValue path into the field.
  if (m.component >= 0) value = toString(vectorReading(numbers.data(), static_cast<int>(numbers.size())));
  if (!f->set(*c, parseValue(value))) return "the field cannot take " + value;
  return {};
}

}  // namespace engine
