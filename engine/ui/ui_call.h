#pragma once
// A handler named in data: a method of a component on an object, with an optional argument.
// Buttons, sliders, toggles and event triggers hold lists of these.
//
//   "onClick": [ { "target": "PersistentRoot/Canvas", "method": "MenuManager.OnBtnPlayClick" },
//                { "target": "PersistentRoot/Canvas", "method": "MenuManager.btnBuyGun", "arg": "2" } ]
#include <string>
#include <vector>

#include "engine/core/field_traits_fwd.h"
#include "engine/core/handle.h"
#include "engine/core/value.h"

namespace engine {

struct UiCall {
  ObjectRef target;
  std::string method;  // "Type.Method"
  std::string arg;     // "" for none; otherwise read as a script value (2, 0.5, true, text)

  static void reflect(RecordBuilder<UiCall>& b);
  // The target holds the method and the method takes the argument; reported when not.
  static bool check(const UiCall& call, ContentContext& ctx);
};

// Calls each handler in order; `value` stands in for handlers that name no argument of their
// own but take one (a slider's value, a toggle's state). Unknown targets or methods are logged.
void invokeUiCalls(const std::vector<UiCall>& calls, const Value& value = {});

}  // namespace engine
