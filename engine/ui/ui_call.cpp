/*
 * Resolves handlers written as "Type.Method" text and calls them through the type registry's
 * method tables. Checking looks the type up in the registry alone, while invoking searches the
 * target object for a live component of that type. Both choose the argument the same way, and a
 * handler without a target object is skipped quietly. A failed call is logged and the rest still
 * run.
 */
#include "engine/ui/ui_call.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

void UiCall::reflect(RecordBuilder<UiCall>& b) {
  b.field("target", &UiCall::target).field("method", &UiCall::method).field("arg", &UiCall::arg);
}

namespace {

Component* findTarget(SceneObject& o, std::string_view type) {
  // With several live components of the type, the last one in the list is used.
  Component* target = nullptr;
  for (Component* c : o.components()) {
    if (c->alive() && c->type().name == type) target = c;
  }
  return target;
}

Value argumentOf(const UiCall& call, const MethodInfo& m, const Value& value) {
  if (call.arg.empty()) return value;
  // A string parameter keeps the text unparsed, so "2" stays text there.
  return m.arg == ArgKind::String ? Value(call.arg) : parseValue(call.arg);
}

}  // namespace

bool UiCall::check(const UiCall& call, ContentContext& ctx) {
  SceneObject* o = call.target.get();
  if (!o) return true;  // nothing will be called
  // Splits at the first dot; without one, the whole text is the type and the method name is empty.
  size_t dot = call.method.find('.');
  std::string_view type = std::string_view(call.method).substr(0, dot);
  std::string_view name = dot == std::string::npos ? std::string_view() : std::string_view(call.method).substr(dot + 1);
  const TypeInfo* info = TypeRegistry::instance().find(type);
  const MethodInfo* m = info ? info->method(name) : nullptr;
  if (!m) {
    ctx.error("no method \"" + call.method + "\"");
    return false;
  }
  // An argument named for a method that takes none is not reported.
  if (!call.arg.empty() && m->arg != ArgKind::None && !m->accepts(argumentOf(call, *m, {}))) {
    ctx.error("\"" + call.method + "\" cannot take the argument \"" + call.arg + "\"");
    return false;
  }
  return true;
}

void invokeUiCalls(const std::vector<UiCall>& calls, const Value& value) {
  for (const UiCall& call : calls) {
    SceneObject* o = call.target.get();
    if (!o) continue;  // the target is gone: nothing to call
    size_t dot = call.method.find('.');
    std::string_view type = std::string_view(call.method).substr(0, dot);
    std::string_view name = dot == std::string::npos ? std::string_view() : std::string_view(call.method).substr(dot + 1);
    Component* target = findTarget(*o, type);
    const MethodInfo* m = target ? target->type().method(name) : nullptr;
    if (!m) {
      logError("ui: no method ", call.method, " on ", o->name());
      continue;
    }
    Value arg = argumentOf(call, *m, value);
    if (!m->call(*target, arg)) logError("ui: ", call.method, " cannot take ", valueToString(arg));
  }
}

}  // namespace engine
