/*
 * Keeps a tree of nodes whose stored local position, rotation and scale are the source of truth,
 * and derives world poses from them on demand. Pose setters write local values and then call
 * markPoseDirty, which invalidates the whole subtree; the next world read goes through
 * updateWorld, which brings the parent up to date first and caches its own result. Changes of tag,
 * parent or active flag are passed to the World only while the object is registered with it.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"

namespace engine {

uint32_t SceneObject::slotGeneration() const { return detail::objectSlots().generation(slot_); }

const std::string& SceneObject::tagName() const { return engine::tagName(tag_); }

void SceneObject::setTag(std::string_view tag) { setTag(tagId(tag)); }

void SceneObject::setTag(TagId tag) {
  if (tag == tag_) return;
  TagId old = tag_;
  tag_ = tag;
  // tag_ already holds the new id here, so the old one is passed along too.
  if (registered_) world_->retag(this, old, tag);
}

// Compares names rather than ids, so asking about an unknown tag does not intern it.
bool SceneObject::compareTag(std::string_view tag) const { return engine::tagName(tag_) == tag; }

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Only the object's own flag is set here. The world is given the parent's effective state, and a
  // root counts as having an active parent.
  if (registered_ && !removed_) {
    world_->refreshActive(this, parent_ ? parent_->activeInHierarchy_ : true);
  }
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

SceneObject* SceneObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int SceneObject::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneObject::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Erasing comes before clamping, so the index counts places among the remaining siblings. With
  // children A, B, C, moving A to 5 leaves two, clamps to 2 and gives B, C, A.
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// Strict: an object is not a child of itself, and a null ancestor gives false.
bool SceneObject::isChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  // Taking a descendant as parent would close a loop, and the walks up parent_ would not end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  Vec3 worldPos{};
  Quat worldRot{};
  Vec3 worldScale{};
  // World values are computed through the parent link, so they must be read before it changes.
  if (keepWorldPose) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
  } else if (registered_) {
    // The world indexes registered roots, so the object leaves that index before it gains a parent
    // and enters it below when it loses one.
    world_->setRootIndex(this, false);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else if (registered_) world_->setRootIndex(this, true);
  if (keepWorldPose) {
    Quat parentRot = parent_ ? parent_->rotation() : identityQuat();
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
    // Divides by the magnitude, floored at 1e-6 against division by zero, then restores the sign.
    // World scale 4 under parent scale -2 gives -2, and -2 * -2 is 4 again.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale);
    localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
  }
  markPoseDirty();
  if (registered_ && !removed_) world_->refreshActive(this, parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* o = this;
  // Each pass takes one path part and looks at direct children only; the first match in child
  // order wins. "Gun/Muzzle" finds "Gun", leaves "Muzzle", then ends with an empty path. An empty
  // path at the start returns this object.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const SceneObject* c : o->children_) {
      if (!c->removed_ && c->name_ == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    o = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(o);
}

// --- transform -------------------------------------------------------------------------------

void SceneObject::markPoseDirty() {
  // The whole subtree moves, and each descendant may be mirrored elsewhere (physics, drawing),
  // so every version is bumped even where the cached matrix is already stale.
  ++poseVersion_;
  ++poseChangeCount_;
  worldDirty_ = true;
  for (SceneObject* c : children_) c->markPoseDirty();
}

void SceneObject::updateWorld() const {
  // markPoseDirty also reaches descendants, so a clear flag means that no ancestor has moved since
  // the last computation.
  if (!worldDirty_) return;
  // Applied right to left: scale, then rotation, then translation.
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (parent_) {
    localToWorld_ = parent_->localToWorld() * local;
    // Rotation is carried beside the matrix because the matrix also holds scale. Normalizing keeps
    // rounding errors from building up down the tree.
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

void SceneObject::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markPoseDirty();
}

void SceneObject::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  markPoseDirty();
}

void SceneObject::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markPoseDirty();
}

Vec3 SceneObject::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void SceneObject::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

const Mat4& SceneObject::localToWorld() const {
  updateWorld();
  return localToWorld_;
}

Mat4 SceneObject::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 SceneObject::position() const { return Vec3(localToWorld()[3]); }

Quat SceneObject::rotation() const {
  updateWorld();
  return worldRotation_;
}

void SceneObject::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  markPoseDirty();
}

void SceneObject::setRotation(const Quat& q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  markPoseDirty();
}

// Writes both values before a single markPoseDirty, so the subtree is walked once instead of
// twice.
void SceneObject::setPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    localPosition_ = parent_->inverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  markPoseDirty();
}

Vec3 SceneObject::eulerAngles() const { return eulerFromQuat(rotation()); }
void SceneObject::setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

Vec3 SceneObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* o = parent_; o; o = o->parent_) s *= o->localScale_;
  return s;
}

Vec3 SceneObject::forward() const { return rotation() * kForward; }
Vec3 SceneObject::right() const { return rotation() * kRight; }
Vec3 SceneObject::up() const { return rotation() * kUp; }

// A w of 1 lets the matrix's translation apply; transformVector passes 0 to leave it out.
Vec3 SceneObject::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

Vec3 SceneObject::transformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 SceneObject::inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
Vec3 SceneObject::transformVector(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 0.0f)); }

void SceneObject::translate(const Vec3& delta, bool selfSpace) {
  // The delta is rotated but not scaled, so a self-space move of 1 covers one world unit whatever
  // the object's scale.
  Vec3 worldDelta = selfSpace ? transformDirection(delta) : delta;
  setPosition(position() + worldDelta);
}

void SceneObject::rotate(const Vec3& eulerDegrees, bool selfSpace) {
  Quat r = quatFromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (selfSpace) setLocalRotation(localRotation_ * r);
  else setRotation(r * rotation());
}

void SceneObject::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  Vec3 dir = worldTarget - position();
  // A target closer than 1e-6 gives no usable direction, so the rotation is kept.
  if (glm::dot(dir, dir) < 1e-12f) return;
  setRotation(lookRotation(dir, worldUp));
}

// --- components ------------------------------------------------------------------------------

Component* SceneObject::addComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  if (!type) {
    logError("addComponent: unknown component type \"", typeName, "\" on ", name_);
    return nullptr;
  }
  return isTemplate_ ? world_->addTemplateComponent(*this, *type) : world_->addComponent(*this, *type);
}

// Restores the defaults for reuse but leaves world_ set. The child and component lists are only
// emptied; nothing they point to is destroyed here.
void SceneObject::reset() {
  name_.clear();
  tag_ = kUntagged;
  layer_ = 0;
  sceneIndex_ = -1;
  slot_ = 0;
  cloneIndex_ = 0;
  templateRoot_ = nullptr;
  poolIndex_ = -1;
  activeSelf_ = true;
  activeInHierarchy_ = false;
  removed_ = false;
  isTemplate_ = false;
  keepAcrossLoads_ = false;
  registered_ = false;
  parent_ = nullptr;
  children_.clear();
  components_.clear();
  localPosition_ = Vec3(0.0f);
  localRotation_ = identityQuat();
  localScale_ = Vec3(1.0f);
  // The version goes on counting instead of restarting, so a system that remembers the last value
  // it saw still notices a change.
  ++poseVersion_;
  ++poseChangeCount_;
  worldDirty_ = true;
}

}  // namespace engine
