#include "engine/ui/ui_renderer.h"

#include <cstddef>
#include <cstdlib>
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
#include "engine/ui/ui_shaders.h"

namespace engine {
namespace {

class UiRenderer {
 public:
  bool ready() const { return vertexShader_ != 0; }

  bool init() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version && std::strstr(version, "OpenGL ES");
    header_ = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    vertexShader_ = compile(GL_VERTEX_SHADER, header_ + uiVertexShaderSource());
    if (!vertexShader_) return false;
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
    return true;
  }

  void release() {
    for (Program& p : programs_) {
      if (p.id) glDeleteProgram(p.id);
    }
    if (vertexShader_) glDeleteShader(vertexShader_);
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bool blending = false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    const Program* bound = nullptr;
    // A cover is a clear: llvmpipe fills cleared tiles without running a shader.
    uint32_t skip = 0;
    if (batch.covered()) {
      const uint32_t rgba = batch.vertices().front().color;
      auto channel = [&](int shift) { return static_cast<float>((rgba >> shift) & 0xffu) / 255.0f; };
      glDisable(GL_SCISSOR_TEST);
      glClearColor(channel(0), channel(8), channel(16), 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      skip = 1;
    }
    for (const UiDrawCommand& cmd : batch.commands()) {
      UiDrawCommand c = cmd;
      c.firstQuad += skip;
      c.quadCount -= skip;
      skip = 0;
      if (c.quadCount == 0) continue;
      // Opaque fills replace pixels; llvmpipe then also drops what was binned under a whole tile.
      const bool opaque = c.kind == UiShape::Opaque;
      Program& p = program(opaque ? UiShape::Solid : c.kind);
      if (!p.id) continue;
      if (blending == opaque) {
        if (opaque) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
        blending = !opaque;
      }
      if (&p != bound) {
        glUseProgram(p.id);
        bound = &p;
        if (p.width != batch.width() || p.height != batch.height()) {
          glUniform2f(p.uScreen, static_cast<float>(batch.width()), static_cast<float>(batch.height()));
          p.width = batch.width();
          p.height = batch.height();
        }
      }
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
  struct Program {
    GLuint id = 0;
    GLint uScreen = -1;
    bool failed = false;
    int width = 0, height = 0;  // what uScreen holds, set only when the screen's size changes
  };

  // Each kind's program is made the first time a frame draws that kind, so start-up compiles
  // only what the first screen shows.
  Program& program(UiShape kind) {
    Program& p = programs_[static_cast<size_t>(kind)];
    if (p.id || p.failed) return p;
    GLuint fs = compile(GL_FRAGMENT_SHADER, header_ + uiFragmentShaderSource(kind));
    if (!fs) {
      p.failed = true;
      return p;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vertexShader_);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    glDetachShader(p.id, vertexShader_);
    glDetachShader(p.id, fs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
      logError("ui: shader link failed: ", log);
      glDeleteProgram(p.id);
      p = Program{};
      p.failed = true;
      return p;
    }
    p.uScreen = glGetUniformLocation(p.id, "uScreen");
    glUseProgram(p.id);
    if (GLint atlas = glGetUniformLocation(p.id, "uAtlas"); atlas >= 0) glUniform1i(atlas, 0);
    if (GLint image = glGetUniformLocation(p.id, "uImage"); image >= 0) glUniform1i(image, 1);
    return p;
  }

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

  std::string header_;
  GLuint vertexShader_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_ = 0;
  Program programs_[kUiShapeCount];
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

// For measuring what the UI's pixels cost a frame from outside (REDOUBT_HIDE_UI): laid out, so
// touches and the game behave the same, but not drawn; "alternate" hides every other block of
// 64 frames, so the frames with and without it share one run and whatever else loads the machine.
bool hiddenThisFrame() {
  enum class Mode { Shown, Hidden, Alternate };
  static const Mode mode = [] {
    const char* v = std::getenv("REDOUBT_HIDE_UI");
    if (!v || !*v || std::strcmp(v, "0") == 0) return Mode::Shown;
    return std::strcmp(v, "alternate") == 0 ? Mode::Alternate : Mode::Hidden;
  }();
  static uint64_t frame = 0;
  const uint64_t n = frame++;
  return mode == Mode::Hidden || (mode == Mode::Alternate && (n / 64) % 2 == 1);
}

}  // namespace

void drawUi(World& world, int width, int height) {
  // The app's frame has laid out already (widget rects and the cover test need it before).
  if (!uiLaidOutForFrame(world, width, height)) layoutUi(world, width, height);
  updateHover();
  if (gFailed || hiddenThisFrame()) return;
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
