#pragma once
// GL backend: the shader sources of the GL renderer, in the GLES 3.0 subset of GLSL (the
// program helper prepends the version line). Attribute locations are fixed here and in
// gl_meshes.h: 0 position, 1 normal, 2 colour, 3-6 instance model matrix, 7 instance colour,
// 8 instance emission (a = unlit). The sky reads 0 as a corner of its screen grid.
namespace engine::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace engine::gl::shaders
