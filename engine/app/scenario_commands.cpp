// The built-in scenario commands: waiting, scenes, fields, methods, globals, stored keys, log
// lines and object state. Input, widget and bot commands are added by their modules.
#include <cstdlib>

#include "engine/app/scenario.h"
#include "engine/app/services.h"
#include "engine/core/globals.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"

namespace engine {
namespace {

using Line = ScenarioLine;

bool argCount(ScenarioRunner& r, const Line& l, size_t least, size_t most, const char* usage, StepResult& out) {
  if (l.args.size() < least || l.args.size() > most) {
    out = r.error(l, std::string("usage: ") + usage);
    return false;
  }
  return true;
}

// "Type.field" → the component on the object at path, and the member name.
struct Target {
  Component* component = nullptr;
  std::string member;
};

bool findTarget(ScenarioRunner& r, const Line& l, const std::string& path, const std::string& typeDotMember,
                Target& t, StepResult& out) {
  SceneObject* o = ScenarioRunner::findObject(path);
  if (!o) {
    out = r.error(l, "no object at path \"" + path + "\"");
    return false;
  }
  size_t dot = typeDotMember.find('.');
  if (dot == std::string::npos) {
    out = r.error(l, "expected Type.member, got \"" + typeDotMember + "\"");
    return false;
  }
  std::string type = typeDotMember.substr(0, dot);
  t.member = typeDotMember.substr(dot + 1);
  t.component = ScenarioRunner::findComponent(o, type);
  if (!t.component) {
    out = r.error(l, "object \"" + path + "\" has no component " + type);
    return false;
  }
  return true;
}

StepResult cmdWait(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 1, 1, "wait SECONDS", out)) return out;
  const FrameTime& t = World::current()->time();
  if (r.firstCall()) r.scratchTime() = t.time + std::atof(l.args[0].c_str());
  return t.time + 1e-9 >= r.scratchTime() ? StepResult::Done : StepResult::Wait;
}

StepResult cmdWaitFrames(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 1, 1, "wait-frames N", out)) return out;
  if (r.firstCall()) r.scratchCount() = std::atoll(l.args[0].c_str());
  if (r.scratchCount() <= 0) return StepResult::Done;
  --r.scratchCount();
  return StepResult::Wait;
}

StepResult cmdLoad(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 1, 1, "load INDEX|NAME", out)) return out;
  World& w = *World::current();
  Value v = parseValue(l.args[0]);
  int index = -1;
  if (auto* i = std::get_if<int>(&v)) {
    index = *i;
  } else if (SceneSource* s = w.sceneSource()) {
    for (int k = 0; k < s->sceneCount(); ++k) {
      if (s->sceneName(k) == l.args[0]) index = k;
    }
  }
  if (!w.sceneSource() || index < 0 || index >= w.sceneSource()->sceneCount()) {
    return r.error(l, "no scene " + l.args[0]);
  }
  w.loadScene(index);
  return StepResult::Done;
}

StepResult cmdCall(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 2, 3, "call PATH Type.Method [ARG]", out)) return out;
  Target t;
  if (!findTarget(r, l, l.args[0], l.args[1], t, out)) return out;
  const MethodInfo* m = t.component->type().method(t.member);
  if (!m) return r.error(l, t.component->type().name + " has no method " + t.member + " callable by name");
  Value arg = l.args.size() > 2 ? parseValue(l.args[2]) : Value{};
  if (m->arg == ArgKind::String && l.args.size() > 2) arg = l.args[2];
  if (!m->call(*t.component, arg)) return r.error(l, "the method cannot take " + valueToString(arg));
  return StepResult::Done;
}

StepResult cmdSet(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 3, 3, "set PATH Type.field VALUE", out)) return out;
  Target t;
  if (!findTarget(r, l, l.args[0], l.args[1], t, out)) return out;
  if (t.member == "enabled") {
    auto on = valueAsBool(parseValue(l.args[2]));
    if (!on) return r.error(l, "enabled takes true or false");
    t.component->setEnabled(*on);
    return StepResult::Done;
  }
  const FieldInfo* f = t.component->type().field(t.member);
  if (!f) return r.error(l, t.component->type().name + " has no field " + t.member);
  if (!f->set(*t.component, parseValue(l.args[2]))) return r.error(l, "the field cannot take " + l.args[2]);
  return StepResult::Done;
}

StepResult cmdExpect(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 3, 3, "expect PATH Type.field VALUE", out)) return out;
  Target t;
  if (!findTarget(r, l, l.args[0], l.args[1], t, out)) return out;
  Value actual;
  if (t.member == "enabled") {
    actual = t.component->enabled();
  } else {
    const FieldInfo* f = t.component->type().field(t.member);
    if (!f) return r.error(l, t.component->type().name + " has no field " + t.member);
    actual = f->get(*t.component);
  }
  Value expected = parseValue(l.args[2]);
  if (std::holds_alternative<std::string>(actual)) expected = l.args[2];
  if (!valuesEqual(expected, actual)) return r.fail(l, l.args[2], valueToString(actual));
  return StepResult::Done;
}

StepResult cmdSetGlobal(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 2, 2, "set-global NAME VALUE", out)) return out;
  if (!GlobalRegistry::instance().has(l.args[0])) return r.error(l, "no global " + l.args[0]);
  if (!GlobalRegistry::instance().set(l.args[0], parseValue(l.args[1]))) {
    return r.error(l, "the global cannot take " + l.args[1]);
  }
  return StepResult::Done;
}

StepResult cmdExpectGlobal(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 2, 2, "expect-global NAME VALUE", out)) return out;
  if (!GlobalRegistry::instance().has(l.args[0])) return r.error(l, "no global " + l.args[0]);
  Value actual = GlobalRegistry::instance().get(l.args[0]);
  Value expected = std::holds_alternative<std::string>(actual) ? Value(l.args[1]) : parseValue(l.args[1]);
  if (!valuesEqual(expected, actual)) return r.fail(l, l.args[1], valueToString(actual));
  return StepResult::Done;
}

StepResult cmdSetKey(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 3, 3, "set-key KEY int|float VALUE", out)) return out;
  KeyValueStore* store = services().store;
  if (!store) return r.error(l, "no store");
  if (l.args[1] == "int") store->setInt(l.args[0], std::atoi(l.args[2].c_str()));
  else if (l.args[1] == "float") store->setFloat(l.args[0], std::strtof(l.args[2].c_str(), nullptr));
  else return r.error(l, "the type is int or float");
  return StepResult::Done;
}

StepResult cmdExpectKey(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 2, 3, "expect-key KEY [int|float] VALUE|absent", out)) return out;
  KeyValueStore* store = services().store;
  if (!store) return r.error(l, "no store");
  auto stored = store->find(l.args[0]);
  const std::string& want = l.args.back();
  std::string actual = "absent";
  std::string type;
  if (stored) {
    if (auto* i = std::get_if<int>(&*stored)) {
      actual = std::to_string(*i);
      type = "int";
    } else {
      actual = valueToString(Value(std::get<float>(*stored)));
      type = "float";
    }
  }
  if (want == "absent") {
    if (stored) return r.fail(l, "absent", type + " " + actual);
    return StepResult::Done;
  }
  if (!stored) return r.fail(l, want, "absent");
  if (l.args.size() == 3 && l.args[1] != type) return r.fail(l, l.args[1] + " " + want, type + " " + actual);
  Value actualValue = type == "int" ? Value(std::get<int>(*stored)) : Value(std::get<float>(*stored));
  if (!valuesEqual(parseValue(want), actualValue)) return r.fail(l, want, actual);
  return StepResult::Done;
}

std::string joinArgs(const Line& l) {
  std::string s;
  for (size_t i = 0; i < l.args.size(); ++i) s += (i ? " " : "") + l.args[i];
  return s;
}

StepResult cmdExpectLog(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 1, 64, "expect-log TEXT", out)) return out;
  std::string text = joinArgs(l);
  if (!r.log().contains(text)) return r.fail(l, "a log line containing \"" + text + "\"", "none");
  return StepResult::Done;
}

StepResult cmdExpectNoLog(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 1, 64, "expect-no-log TEXT", out)) return out;
  std::string text = joinArgs(l);
  for (const std::string& line : r.log().lines()) {
    if (line.find(text) != std::string::npos) return r.fail(l, "no log line containing \"" + text + "\"", line);
  }
  return StepResult::Done;
}

StepResult cmdClearLog(ScenarioRunner& r, const Line&) {
  r.log().clear();
  return StepResult::Done;
}

StepResult cmdExpectActive(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 2, 2, "expect-active PATH true|false", out)) return out;
  SceneObject* o = ScenarioRunner::findObject(l.args[0]);
  bool want = l.args[1] == "true";
  if (!o) return r.fail(l, l.args[1], "no such object");
  if (o->activeInHierarchy() != want) return r.fail(l, l.args[1], o->activeInHierarchy() ? "true" : "false");
  return StepResult::Done;
}

StepResult cmdExpectExists(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 2, 2, "expect-exists PATH true|false", out)) return out;
  bool exists = ScenarioRunner::findObject(l.args[0]) != nullptr;
  if (exists != (l.args[1] == "true")) return r.fail(l, l.args[1], exists ? "true" : "false");
  return StepResult::Done;
}

StepResult cmdSetActive(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 2, 2, "set-active PATH true|false", out)) return out;
  SceneObject* o = ScenarioRunner::findObject(l.args[0]);
  if (!o) return r.error(l, "no object at path \"" + l.args[0] + "\"");
  o->setActive(l.args[1] == "true");
  return StepResult::Done;
}

StepResult cmdExpectScene(ScenarioRunner& r, const Line& l) {
  StepResult out;
  if (!argCount(r, l, 1, 1, "expect-scene INDEX|NAME", out)) return out;
  const SceneInfo& s = World::current()->activeScene();
  if (l.args[0] != s.name && l.args[0] != std::to_string(s.buildIndex)) {
    return r.fail(l, l.args[0], std::to_string(s.buildIndex) + " " + s.name);
  }
  return StepResult::Done;
}

StepResult cmdEcho(ScenarioRunner&, const Line& l) {
  logInfo("scenario: ", joinArgs(l));
  return StepResult::Done;
}

StepResult cmdStop(ScenarioRunner&, const Line&) { return StepResult::Stop; }

StepResult cmdHost(ScenarioRunner& r, const Line& l) {
  if (!r.hostRequest || !r.hostRequest(l.command, l.args)) return r.error(l, "this platform cannot do " + l.command);
  return StepResult::Done;
}

}  // namespace

void registerBasicScenarioCommands(ScenarioCommands& c) {
  c.add("wait", "wait SECONDS", cmdWait);
  c.add("wait-frames", "wait-frames N", cmdWaitFrames);
  c.add("load", "load INDEX|NAME", cmdLoad);
  c.add("call", "call PATH Type.Method [ARG]", cmdCall);
  c.add("set", "set PATH Type.field VALUE", cmdSet);
  c.add("expect", "expect PATH Type.field VALUE", cmdExpect);
  c.add("set-global", "set-global NAME VALUE", cmdSetGlobal);
  c.add("expect-global", "expect-global NAME VALUE", cmdExpectGlobal);
  c.add("set-key", "set-key KEY int|float VALUE", cmdSetKey);
  c.add("expect-key", "expect-key KEY [int|float] VALUE|absent", cmdExpectKey);
  c.add("expect-log", "expect-log TEXT", cmdExpectLog);
  c.add("expect-no-log", "expect-no-log TEXT", cmdExpectNoLog);
  c.add("clear-log", "clear-log", cmdClearLog);
  c.add("expect-active", "expect-active PATH true|false", cmdExpectActive);
  c.add("expect-exists", "expect-exists PATH true|false", cmdExpectExists);
  c.add("set-active", "set-active PATH true|false", cmdSetActive);
  c.add("expect-scene", "expect-scene INDEX|NAME", cmdExpectScene);
  c.add("echo", "echo TEXT", cmdEcho);
  c.add("stop", "stop", cmdStop);
  c.add("restart", "restart", cmdHost);
  c.add("screenshot", "screenshot FILE", cmdHost);
}

}  // namespace engine
