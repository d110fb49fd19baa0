/*
 * Turns a pair of GLSL sources into a linked program, logging the driver's message when a stage or
 * the link fails. Program::build compiles both stages through compile and owns the result until
 * its destructor; the setUniform helpers write to whichever program is in use, so glUseProgram
 * must come first.
 */
#include "engine/render/gl/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

// Desktop GL 3.3 core; the same bodies compile as "#version 300 es" with a default precision.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

GLuint compile(std::string_view name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  // GL joins the two strings, and the version line has to come first, so `source` must not carry
  // its own.
  const char* parts[] = {kVersion, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    logError("GL: ", name, (stage == GL_VERTEX_SHADER ? " vertex" : " fragment"), " shader: ", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so one failed build logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion here; GL frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    logError("GL: ", name, " program: ", log);
    glDeleteProgram(id_);
    // Zero keeps the destructor from deleting the program again.
    id_ = 0;
    return false;
  }
  return true;
}

// GLM stores matrices by column as GL expects, hence no transpose.
void setUniform(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }
void setUniform(GLint location, const Vec3& v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace engine::gl
