/*
 * Loads and registers camera fields, tracks enabled cameras and converts points between world,
 * viewport and screen. Screen conversions go through viewport space: pixelRect() handles the pixel
 * step, while field of view and aspect handle the step to camera space. onEnable and onDisable
 * keep a shared static list in which each listed camera knows its own index. main() does not use
 * that list; it searches by tag and keeps its answer in a separate static.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace engine {

// Content writes a viewport rect as [x, y, width, height]. Only the camera has a Rect field so
// far; this moves to field_traits.h when a second type needs it.
template <>
struct FieldTraits<Rect> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, Rect& r, ContentContext& ctx) {
    float v[4];
    if (!detail::loadFloats(j, v, 4, ctx)) return false;
    r = Rect{v[0], v[1], v[2], v[3]};
    return true;
  }
  static Value get(const Rect& r) {
    return valueToString(Value(r.x)) + " " + valueToString(Value(r.y)) + " " + valueToString(Value(r.width)) + " " +
           valueToString(Value(r.height));
  }
  static bool set(Rect&, const Value&) { return false; }
  static void remap(Rect&, const RefRemap&) {}
};

template <>
std::span<const char* const> enumNames<CameraClear>() {
  // In the order of the CameraClear enumerators, Sky at 0 to Nothing at 3; keep the two in step.
  static constexpr const char* kNames[] = {"Sky", "SolidColor", "Depth", "Nothing"};
  return kNames;
}

REDOUBT_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("rect", &Camera::rect);
  t.field("depth", &Camera::depth);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("targetTexture", &Camera::targetTexture);
  t.field("targetWidth", &Camera::targetWidth);
  t.field("targetHeight", &Camera::targetHeight);
}

namespace {

std::vector<Camera*>& cameraList() {
  static std::vector<Camera*> list;
  return list;
}

TagId mainCameraTag() {
  static const TagId tag = tagId("MainCamera");
  return tag;
}

bool isMainCandidate(const Camera& c) {
  return c.isActiveAndEnabled() && c.object().compareTag(mainCameraTag()) && &c.world() == World::current();
}

// Keeps w away from zero so that a point in the camera's plane projects far out, not to NaN.
float safeDepth(float z) {
  constexpr float kMin = 1e-6f;
  if (std::abs(z) >= kMin) return z;
  return z < 0.0f ? -kMin : kMin;
}

}  // namespace

Camera* Camera::main() {
  static Ref<Camera> cached;
  // The kept camera is tested again on each call, so disabling it, retagging it or switching the
  // current world leads to a new search.
  if (Camera* c = cached.get(); c && isMainCandidate(*c)) return c;
  cached = Ref<Camera>();
  World* w = World::current();
  if (!w) return nullptr;
  // Reused between searches so a search does not allocate once it has grown.
  static std::vector<SceneObject*> tagged;
  w->findAllWithTag(mainCameraTag(), tagged);
  for (SceneObject* o : tagged) {
    for (Component* comp : o->components()) {
      auto* c = dynamic_cast<Camera*>(comp);
      if (c && isMainCandidate(*c)) {
        cached = Ref<Camera>(c);
        return c;
      }
    }
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::enabledCameras() { return cameraList(); }

void Camera::onEnable() {
  // A second entry for the same camera would outlive onDisable, which removes just one.
  if (listIndex_.value >= 0) return;
  auto& list = cameraList();
  listIndex_.value = static_cast<int>(list.size());
  list.push_back(this);
}

void Camera::onDisable() {
  const int index = listIndex_.value;
  if (index < 0) return;
  auto& list = cameraList();
  Camera* last = list.back();
  list[static_cast<size_t>(index)] = last;
  // The last camera fills the hole: removing A from [A, B, C] leaves [C, B] with C at 0. When this
  // camera is itself the last, this writes its own index, so the reset to -1 must come afterwards.
  last->listIndex_.value = index;
  list.pop_back();
  listIndex_.value = -1;
}

Rect Camera::pixelRect() const {
  const bool toTexture = !targetTexture.empty();
  // A texture is at least one pixel a side, whatever the fields say.
  const float w = static_cast<float>(toTexture ? std::max(targetWidth, 1) : Screen::width());
  const float h = static_cast<float>(toTexture ? std::max(targetHeight, 1) : Screen::height());
  return Rect{rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const SceneObject& o = object();
  const Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(o.rotation()));
  // glm::translate multiplies on the right, so a point is first moved by -position and then
  // rotated. The conjugate is the inverse because the rotation is a unit quaternion.
  const Mat4 worldToCamera = glm::translate(inverseRotation, -o.position());
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::viewportToCameraSpace(Vec2 viewport, float z) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec2 ndc = viewport * 2.0f - 1.0f;
  // With a 90 degree field of view and aspect 2, viewport (1, 1) at z = 10 gives (20, 10, 10).
  return Vec3(ndc.x * tanHalf * aspect() * z, ndc.y * tanHalf * z, z);
}

Ray Camera::viewportPointToRay(Vec3 viewport) const {
  const SceneObject& o = object();
  const Vec3 local = viewportToCameraSpace(Vec2(viewport), 1.0f);
  const Quat q = o.rotation();
  // local has z = 1, so scaling it by nearClipPlane lands on the near plane; normalising it first
  // would start off-centre rays short of that plane.
  return Ray{o.position() + q * (local * nearClipPlane), glm::normalize(q * local)};
}

Ray Camera::screenPointToRay(Vec2 pixels) const {
  return viewportPointToRay(screenToViewportPoint(Vec3(pixels, 0.0f)));
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const SceneObject& o = object();
  const Vec3 local = glm::conjugate(o.rotation()) * (world - o.position());
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float w = safeDepth(local.z);
  const Vec2 ndc(local.x / (w * tanHalf * aspect()), local.y / (w * tanHalf));
  // The depth goes out as measured, not as adjusted for the divide, so its sign still tells front
  // from behind.
  return Vec3(ndc * 0.5f + 0.5f, local.z);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
  const SceneObject& o = object();
  return o.position() + o.rotation() * viewportToCameraSpace(Vec2(viewport), viewport.z);
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  return viewportToWorldPoint(screenToViewportPoint(screen));
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
  const Rect r = pixelRect();
  return Vec3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
  const Rect r = pixelRect();
  // Undoes viewportToScreenPoint: with r.x = 960 and r.width = 960, pixel 1440 gives 0.5. The rect
  // must have a non-zero width and height.
  return Vec3((screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z);
}

}  // namespace engine
