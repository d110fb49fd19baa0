#pragma once
// `Transform` in scenario scripts: every object's pose as a pseudo-component with the members
// position, localPosition, eulerAngles, localEulerAngles (degrees, read in [0, 360)) and
// localScale.
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/scenario_compare.h"

namespace engine {

class SceneObject;

inline constexpr std::string_view kTransformType = "Transform";

// False when the member is not one of the above.
bool readTransform(const SceneObject& o, std::string_view member, Reading& out);
// Writes three numbers; an empty text on success, else what is wrong.
std::string writeTransform(SceneObject& o, std::string_view member, const std::vector<float>& xyz);

}  // namespace engine
