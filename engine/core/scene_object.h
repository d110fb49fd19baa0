#pragma once
// A scene object: a named node of the scene tree with a transform, an active flag, a tag, a
// layer and components. The object is its own transform: "a transform" field of a component is
// an ObjectRef.
//
// Transforms: local position, rotation and scale relative to the parent; world values are
// computed on demand and cached until this object or an ancestor moves. Rotations follow the
// conventions of engine/math/types.h (+Z forward, Euler degrees read back in [0, 360)).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tags.h"
#include "engine/math/types.h"

namespace engine {

class World;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // --- identity -----------------------------------------------------------------------------
  const std::string& name() const { return name_; }
  void setName(std::string_view name) { name_ = name; }
  TagId tag() const { return tag_; }
  const std::string& tagName() const;
  void setTag(std::string_view tag);
  void setTag(TagId tag);
  bool compareTag(TagId tag) const { return tag_ == tag; }
  bool compareTag(std::string_view tag) const;
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  World& world() const { return *world_; }
  // The build index of the scene this object belongs to, or -1 once it was kept across loads or
  // is a template copy made outside any scene load.
  int sceneIndex() const { return sceneIndex_; }
  bool isTemplate() const { return isTemplate_; }
  // False from the moment the object (or an ancestor) is removed.
  bool alive() const { return !removed_; }
  uint32_t slot() const { return slot_; }
  uint32_t slotGeneration() const;

  // --- activation ---------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs the enable/disable callbacks (and first-time creation callbacks) of the subtree.
  void setActive(bool active);

  // --- hierarchy ----------------------------------------------------------------------------
  SceneObject* parent() const { return parent_; }
  SceneObject* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null when the index is out of range.
  SceneObject* child(int index) const;
  const std::vector<SceneObject*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // With keepWorldPose the object stays where it is in the world; otherwise its local values are
  // kept and it moves with the new parent. A null parent makes it a root object.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  // A direct or deeper child by name ("Gun/Muzzle" descends by path). Null when absent.
  SceneObject* find(std::string_view path) const;
  bool isChildOf(const SceneObject* ancestor) const;

  // --- transform ----------------------------------------------------------------------------
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  Vec3 position() const;
  Quat rotation() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& degrees);
  // Product of the scales down the hierarchy (exact without rotated non-uniform scales).
  Vec3 lossyScale() const;

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  // Directions are rotated only (no scale).
  Vec3 transformDirection(const Vec3& local) const;
  Vec3 inverseTransformDirection(const Vec3& world) const;
  // Vectors are rotated and scaled.
  Vec3 transformVector(const Vec3& local) const;

  // Moves relative to the object's own axes (selfSpace) or the world's.
  void translate(const Vec3& delta, bool selfSpace = true);
  // Rotates by Euler degrees about the object's own axes (selfSpace) or the world's.
  void rotate(const Vec3& eulerDegrees, bool selfSpace = true);
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);

  // Bumped whenever this object's world pose may have changed; lets systems that mirror the
  // pose (physics, rendering) push it only when it moved.
  uint32_t poseVersion() const { return poseVersion_; }
  // Counts pose-version bumps of all objects; a mirroring system can skip looking for moved
  // objects while the count stands still.
  static uint64_t poseChangeCount() { return poseChangeCount_; }

  // --- components ---------------------------------------------------------------------------
  const std::vector<Component*>& components() const { return components_; }
  template <class T> T* getComponent() const;
  // This object first, then its children depth first, in child order.
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object first, then its parent, and so on up to the root.
  template <class T> T* getComponentInParent() const;
  // Adds a component of a registered type; its creation callbacks run at once when the object
  // is active. Returns null (and logs) for an unknown type name.
  Component* addComponent(std::string_view typeName);
  template <class T> T* addComponent();

 private:
  friend class World;
  friend class ObjectPool;
  SceneObject() = default;

  void markPoseDirty();
  void updateWorld() const;
  void reset();

  World* world_ = nullptr;
  std::string name_;
  TagId tag_ = kUntagged;
  int layer_ = 0;
  int sceneIndex_ = -1;
  uint32_t slot_ = 0;
  uint32_t cloneIndex_ = 0;              // depth-first index inside its template
  SceneObject* templateRoot_ = nullptr;  // for template objects: the root of their template
  int32_t poolIndex_ = -1;               // template roots and their copies' roots: the world's pool

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool removed_ = false;
  bool isTemplate_ = false;
  bool keepAcrossLoads_ = false;
  bool registered_ = false;

  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<Component*> components_;

  Vec3 localPosition_{0.0f};
  Quat localRotation_ = identityQuat();
  Vec3 localScale_{1.0f};
  uint32_t poseVersion_ = 1;
  static inline uint64_t poseChangeCount_ = 0;
  mutable bool worldDirty_ = true;
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_ = identityQuat();
};

// --- template definitions -------------------------------------------------------------------

template <class T>
T* SceneObject::getComponent() const {
  for (Component* c : components_) {
    if (c->alive()) {
      if (T* t = dynamic_cast<T*>(c)) return t;
    }
  }
  return nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (SceneObject* c : children_) {
    if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (Component* c : components_) {
    if (c->alive()) {
      if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
  }
  for (SceneObject* c : children_) c->getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (T* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const { return object_->getComponentInParent<T>(); }

}  // namespace engine
