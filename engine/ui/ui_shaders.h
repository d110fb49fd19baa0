#pragma once
// The UI's GLSL sources (without the #version line): one vertex shader for every quad and one
// fragment shader per shape kind.
#include "engine/ui/ui_batch.h"

namespace engine {

const char* uiVertexShaderSource();
const char* uiFragmentShaderSource(UiShape kind);

}  // namespace engine
