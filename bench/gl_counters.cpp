/*
 * Reads the process's CPU clock, and wraps a draw callback in three pipeline queries to count the
 * driver's work.
 */
#include "gl_counters.h"

#include <time.h>

#include "engine/render/gl/gl_api.h"

namespace bench {

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Both parts become milliseconds: 2 s and 500000000 ns give 2000 + 500 = 2500.
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

PipelineCounts pipelineCounts(const std::function<void()>& draw) {
  static constexpr GLenum kQueries[] = {GL_VERTEX_SHADER_INVOCATIONS_ARB, GL_CLIPPING_INPUT_PRIMITIVES_ARB,
                                        GL_FRAGMENT_SHADER_INVOCATIONS_ARB};
  GLuint queries[3] = {};
  glGenQueries(3, queries);
  for (int q = 0; q < 3; ++q) glBeginQuery(kQueries[q], queries[q]);
  // A query target the driver lacks raises an error here; draw() still runs, but no result is read
  // and all three counts stay -1.
  const bool counted = glGetError() == GL_NO_ERROR;
  draw();
  GLint64 n[3] = {-1, -1, -1};
  for (int q = 0; q < 3; ++q) {
    glEndQuery(kQueries[q]);
    if (counted) glGetQueryObjecti64v(queries[q], GL_QUERY_RESULT, &n[q]);
  }
  glDeleteQueries(3, queries);
  return PipelineCounts{n[0], n[1], n[2]};
}

}  // namespace bench
