#pragma once
// One upgradable stat of a gun: its live value, the top of its shop bar, the price of the tier
// last tried and the upgrade level (0 to 3). A value: copied, never shared.
//
// In content it is an object with any of the four fields; scripts read and write it as the
// four numbers in field order, "u_Current u_Max u_Price u" (e.g. "30 60 500 1").
#include "engine/core/field_traits_fwd.h"
#include "engine/core/value.h"

struct UpGrading {
  float u_Current = 0.0f;
  float u_Max = 0.0f;
  int u_Price = 0;
  int u = 0;
};

template <>
struct engine::FieldTraits<UpGrading> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, UpGrading& v, ContentContext& ctx);
  static Value get(const UpGrading& v);
  static bool set(UpGrading& v, const Value& x);
  static void remap(UpGrading&, const RefRemap&) {}
};
