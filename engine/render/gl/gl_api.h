#pragma once
// OpenGL entry points for the GL backend, without a loader: Mesa's libGL exports every core
// function, so prototypes suffice on Linux. The browser build gets WebGL 2 through GLES 3.0;
// the backend calls nothing outside the GLES 3.0 set.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#endif
