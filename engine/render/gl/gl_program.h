#pragma once
// GL backend: one linked shader program and its uniform locations. Serves the GL renderer on
// desktop OpenGL 3.3 core (and GLES 3.0: the sources are written to its subset and only the
// version line differs). Cannot build without a current GL context.
#include <string_view>

#include "engine/math/types.h"
#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // Compiles both stages (the version line is prepended) and links them; false with the
  // compiler's log written to the engine log.
  bool build(std::string_view name, const char* vertexSource, const char* fragmentSource);
  GLuint id() const { return id_; }
  // -1 when the uniform does not exist or was optimised away (GL ignores sets of -1).
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

void setUniform(GLint location, const Mat4& m);
void setUniform(GLint location, const Vec3& v);

}  // namespace engine::gl
