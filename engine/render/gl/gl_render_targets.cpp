/*
 * Keeps a list of offscreen framebuffers found by name, and asks the window's framebuffer what it
 * has. bind is the way in: it finds or adds the target, calls make when the size differs or
 * nothing is built, and leaves the framebuffer bound for drawing. make rebuilds everything from
 * nothing, so GL names from framebuffer and texture hold only until the next resize.
 */
#include "engine/render/gl/gl_render_targets.h"

#include "engine/core/log.h"
#include "engine/render/render_texture.h"

namespace engine::gl {

RenderTargets::~RenderTargets() {
  for (auto& t : targets_) {
    // Withdrawn before the release, so the published name does not outlive its texture.
    if (t->publish) withdrawRenderTexture(t->name);
    release(*t);
  }
}

// Zeroes the names and size as well, so a second call deletes nothing and bind sees the target as
// unbuilt.
void RenderTargets::release(Target& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t.framebuffer = t.color = t.depth = 0;
  t.width = t.height = 0;
}

bool RenderTargets::make(Target& t, int width, int height) {
  release(t);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
#ifdef __EMSCRIPTEN__
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
  // Unsized and given as BGRA, Mesa keeps the texture in that order: llvmpipe's fast path for
  // the scaled view's stretch reads no other.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
  // The default minifying filter reads mipmaps; with only level 0 here, the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    logError("GL: render texture \"", t.name, "\" (", width, "x", height, ") is not complete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    release(t);
    return false;
  }
  // The size is recorded only on success, so it describes storage that exists.
  t.width = width;
  t.height = height;
  // Published after every rebuild, because the texture's name and size may have changed.
  if (t.publish) publishRenderTexture(RenderTexture{t.name, t.color, width, height});
  return true;
}

// A result of 0 is also GL's name for the window's framebuffer, so binding it unchecked would draw
// to the window.
GLuint RenderTargets::framebuffer(const std::string& name) const {
  for (const auto& t : targets_) {
    if (t->name == name) return t->framebuffer;
  }
  return 0;
}

GLuint RenderTargets::texture(const std::string& name) const {
  for (const auto& t : targets_) {
    if (t->name == name) return t->color;
  }
  return 0;
}

bool RenderTargets::bind(const std::string& name, int width, int height, bool publish) {
  Target* target = nullptr;
  for (auto& t : targets_) {
    if (t->name == name) target = t.get();
  }
  // `publish` counts only when the name is first seen; later calls with another value do not
  // change it.
  if (!target) {
    targets_.push_back(std::make_unique<Target>());
    target = targets_.back().get();
    target->name = name;
    target->publish = publish;
  }
  // A target of 640x360 asked for at 1280x720 is rebuilt; asked for at 640x360 again, it is just
  // bound.
  if (target->width != width || target->height != height || !target->framebuffer) {
    // Only the last refused size is remembered, so asking for a different one tries again.
    if (target->failedWidth == width && target->failedHeight == height) return false;
    if (!make(*target, width, height)) {
      target->failedWidth = width;
      target->failedHeight = height;
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
  return true;
}

namespace {

// Reads one property of an attachment of the window's framebuffer; 0 where it has none (the
// query's error for a missing buffer is taken and dropped).
GLint screenAttachment(GLenum attachment, GLenum property) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  GLint value = 0;
  // With no attachment, querying its sizes would be an error, so `value` stays 0.
  if (type != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, property, &value);
  // Each glGetError call clears one flag, so the loop runs until none is left for later checks to
  // find. It also drops errors raised before this function.
  while (glGetError() != GL_NO_ERROR) {
  }
  return value;
}

}  // namespace

bool screenHasDepth() { return screenAttachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) > 0; }

// GLES calls the window's colour buffer GL_BACK, while desktop GL takes GL_BACK_LEFT in this
// query.
bool screenHasAlpha() {
#ifdef __EMSCRIPTEN__
  return screenAttachment(GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) > 0;
#else
  return screenAttachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) > 0;
#endif
}

}  // namespace engine::gl
