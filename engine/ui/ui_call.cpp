#include "engine/ui/ui_call.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

void UiCall::reflect(RecordBuilder<UiCall>& b) {
  b.field("target", &UiCall::target).field("method", &UiCall::method).field("arg", &UiCall::arg);
}

void invokeUiCalls(const std::vector<UiCall>& calls, const Value& value) {
  for (const UiCall& call : calls) {
    SceneObject* o = call.target.get();
    if (!o) continue;  // the target is gone: nothing to call
    size_t dot = call.method.find('.');
    std::string_view type = std::string_view(call.method).substr(0, dot);
    std::string_view name = dot == std::string::npos ? std::string_view() : std::string_view(call.method).substr(dot + 1);
    Component* target = nullptr;
    for (Component* c : o->components()) {
      if (c->alive() && c->type().name == type) target = c;
    }
    const MethodInfo* m = target ? target->type().method(name) : nullptr;
    if (!m) {
      logError("ui: no method ", call.method, " on ", o->name());
      continue;
    }
    Value arg = value;
    if (!call.arg.empty()) arg = m->arg == ArgKind::String ? Value(call.arg) : parseValue(call.arg);
    if (!m->call(*target, arg)) logError("ui: ", call.method, " cannot take ", valueToString(arg));
  }
}

}  // namespace engine
