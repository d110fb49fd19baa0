#include "engine/ui/ui_renderer.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/gl_api.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_draw.h"

namespace engine {
namespace {

// Shapes are measured in pixels in their own frame (vLocal); coverage is the signed distance
// clamped over one pixel. Parameters per kind (UiShape):
//   Glyph     (dilate, soft, field per pixel) distance-field atlas sample
//   Box       (halfW, halfH, radius, stroke)
//   Ring      (radius, thickness, cutY)
//   Triangle  (edge normal x, y, halfHeight)  apex up
//   Star      (radius, inner ratio)
// Textured quads (RawImage) come in draws of their own, told apart by a uniform.
//
// llvmpipe runs every branch for every fragment (masked), so the shader costs the sum of its
// branches: the shapes avoid trigonometry and per-fragment normalisation.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
layout(location = 4) in float aKind;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vParams;
flat out float vKind;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vParams = aParams;
  vKind = aKind;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
uniform sampler2D uAtlas;
uniform sampler2D uImage;
uniform bool uTextured;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vParams;
flat in float vKind;
out vec4 fragColor;

float roundBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Fold onto the wedge from the tip on +y to the notch 36 degrees round, by the star's mirror
// lines, then measure to the edge between them.
float star(vec2 p, float r, float inner) {
  const vec2 mirror1 = vec2(0.809017, -0.587785);
  const vec2 mirror2 = vec2(-0.809017, -0.587785);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(p, mirror1), 0.0) * mirror1;
  p -= 2.0 * max(dot(p, mirror2), 0.0) * mirror2;
  p.x = abs(p.x);
  vec2 tip = vec2(0.0, r);
  vec2 e = inner * r * vec2(0.587785, 0.809017) - tip;
  vec2 w = p - tip;
  vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  return length(b) * sign(e.x * w.y - e.y * w.x);
}

void main() {
  if (uTextured) {
    fragColor = vColor * texture(uImage, vLocal);
    return;
  }
  float kind = vKind;
  float coverage;
  if (kind < 0.5) {
    float field = textureLod(uAtlas, vLocal, 0.0).r;
    coverage = clamp((field - 0.5 + vParams.x) / (vParams.z + vParams.y) + 0.5, 0.0, 1.0);
  } else {
    float d;
    if (kind < 1.5) {
      d = roundBox(vLocal, vParams.xy, vParams.z);
      if (vParams.w > 0.0) d = abs(d + vParams.w * 0.5) - vParams.w * 0.5;
    } else if (kind < 2.5) {
      d = max(abs(length(vLocal) - vParams.x) - vParams.y * 0.5, vParams.z - vLocal.y);
    } else if (kind < 3.5) {
      // Inside where the slanted sides and the base agree; exact near the edges.
      d = max(dot(vec2(abs(vLocal.x), vLocal.y - vParams.z), vParams.xy), -vParams.z - vLocal.y);
    } else {
      d = star(vLocal, vParams.x, vParams.y);
    }
    coverage = clamp(0.5 - d, 0.0, 1.0);
  }
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

class UiRenderer {
 public:
  bool ready() const { return program_ != 0; }

  bool init() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version && std::strstr(version, "OpenGL ES");
    const std::string header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    GLuint vs = compile(GL_VERTEX_SHADER, header + kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + kFragmentShader);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      logError("ui: shader link failed: ", log);
      glDeleteProgram(program_);
      program_ = 0;
      return false;
    }
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uTextured_ = glGetUniformLocation(program_, "uTextured");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(program_, "uImage"), 1);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, p0)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, kind)));
    glBindVertexArray(0);

    FontAtlas& atlas = FontAtlas::shared();
    const std::vector<uint8_t>& pixels = atlas.pixels();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of one-byte texels are not 4-aligned
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glUseProgram(0);
    return true;
  }

  void release() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (atlas_) glDeleteTextures(1, &atlas_);
    *this = UiRenderer();
  }

  void draw(const UiBatch& batch, UiDrawStats& stats) {
    stats = UiDrawStats{static_cast<int>(batch.quadCount()), 0};
    if (batch.quadCount() == 0) return;
    glBindVertexArray(vao_);
    upload(batch);
    glViewport(0, 0, batch.width(), batch.height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(batch.width()), static_cast<float>(batch.height()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    for (const UiDrawCommand& c : batch.commands()) {
      if (c.quadCount == 0) continue;
      if (c.clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.clipX, c.clipY, c.clipWidth, c.clipHeight);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      if (c.texture) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glActiveTexture(GL_TEXTURE0);
      }
      glUniform1i(uTextured_, c.texture != 0);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.quadCount * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(c.firstQuad) * 6 * sizeof(uint32_t)));
      ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(0);
    glBindVertexArray(0);
  }

 private:
  static GLuint compile(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      logError("ui: shader compile failed: ", log);
      glDeleteShader(s);
      return 0;
    }
    return s;
  }

  // Buffers grow by doubling and are orphaned each frame, so the driver never waits for the
  // previous frame's draw.
  void upload(const UiBatch& batch) {
    const size_t quads = batch.quadCount();
    if (quads > indexQuads_) {
      size_t n = indexQuads_ ? indexQuads_ : 256;
      while (n < quads) n *= 2;
      indices_.resize(n * 6);
      for (size_t q = 0; q < n; ++q) {
        const uint32_t v = static_cast<uint32_t>(q * 4);
        const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::memcpy(&indices_[q * 6], quad, sizeof quad);
      }
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                   indices_.data(), GL_STATIC_DRAW);
      indexQuads_ = n;
    }
    const size_t bytes = batch.vertices().size() * sizeof(UiVertex);
    if (bytes > vertexBytes_) {
      vertexBytes_ = vertexBytes_ ? vertexBytes_ : 64 * 1024;
      while (vertexBytes_ < bytes) vertexBytes_ *= 2;
    }
    // The array-buffer binding is not part of the vertex array's state, and the 3D frame has
    // bound its own buffers since the last call: bind ours before writing.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices().data());
  }

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_ = 0;
  GLint uScreen_ = -1, uTextured_ = -1;
  size_t vertexBytes_ = 0, indexQuads_ = 0;
  std::vector<uint32_t> indices_;
};

UiRenderer gRenderer;
bool gFailed = false;  // initialisation failed once: do not retry every frame
UiBatch gBatch;
UiDrawStats gStats;
Ref<Button> gHovered;

// The button under the mouse pointer shows its highlighted look while no finger is down.
void updateHover() {
  Button* now = nullptr;
  if (const Input* input = Input::current(); input && input->touchCount() == 0) {
    now = dynamic_cast<Button*>(RectWidget::topmostAt(input->mousePosition()));
  }
  Button* before = gHovered.get();
  if (now == before) return;
  if (before) before->highlighted = false;
  if (now) now->highlighted = true;
  gHovered = Ref<Button>(now);
}

}  // namespace

void drawUi(World& world, int width, int height) {
  layoutUi(world, width, height);
  updateHover();
  if (gFailed) return;
  if (!gRenderer.ready() && !gRenderer.init()) {
    gFailed = true;
    gRenderer.release();
    return;
  }
  gBatch.begin(width, height);
  buildUiBatch(world, gBatch);
  gRenderer.draw(gBatch, gStats);
}

void releaseUiGraphics() {
  gRenderer.release();
  gFailed = false;
}

UiDrawStats lastUiDrawStats() { return gStats; }

}  // namespace engine
