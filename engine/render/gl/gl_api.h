#pragma once
// OpenGL entry points for the GL backend, without a loader: Mesa's libGL exports every core
// function, so prototypes suffice on Linux. A GLES 3.0 port includes <GLES3/gl3.h> here
// instead; the backend calls nothing outside the GLES 3.0 set.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
