// Template trees and their copies.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine {

namespace {

// What both copy remaps share: an object or component inside the copied group maps to its copy
// (a component by its index on the object); anything outside stays as it was. `Derived::map`
// finds the copy of one source object, or null.
template <class Derived>
class SubtreeRemap : public RefRemap {
 public:
  ObjectRef mapObject(ObjectRef ref) const override {
    if (SceneObject* c = self().map(ref.get())) return ObjectRef(c);
    return ref;
  }

  Component* mapComponent(Component* component) const override {
    if (!component) return nullptr;
    const SceneObject* src = &component->object();
    SceneObject* dst = self().map(src);
    if (!dst) return component;
    const auto& from = src->components();
    // A component missing from its object's list gives an index equal to the list's size, which
    // the next line turns into null unless the copy has more components.
    size_t i = static_cast<size_t>(std::find(from.begin(), from.end(), component) - from.begin());
    return i < dst->components().size() ? dst->components()[i] : nullptr;
  }

 private:
  const Derived& self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace

// Maps references into the template group onto the copies, by depth-first index.
class World::CopyRemap final : public SubtreeRemap<World::CopyRemap> {
 public:
  CopyRemap(const SceneObject* group, const std::vector<SceneObject*>& copies) : group_(group), copies_(copies) {}

  SceneObject* map(const SceneObject* o) const {
    // Only template objects stamped by sealTemplate with this group have an index that means
    // anything here. If the first root of a group holds indices 0 to 2 and is copied alone, a
    // reference to index 3 in the next root fails the bound and keeps pointing at the template.
    if (!o || !o->isTemplate() || o->templateRoot_ != group_ || o->cloneIndex_ >= copies_.size()) return nullptr;
    return copies_[o->cloneIndex_];
  }

 private:
  const SceneObject* group_;
  const std::vector<SceneObject*>& copies_;
};

// Maps references into a copied live subtree onto the copies: the sources are kept sorted by
// address next to the index of their copy.
class World::LiveCopyRemap final : public SubtreeRemap<World::LiveCopyRemap> {
 public:
  LiveCopyRemap(const std::vector<const SceneObject*>& sources, const std::vector<SceneObject*>& copies)
      : copies_(copies) {
    order_.reserve(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) order_.emplace_back(sources[i], i);
    std::sort(order_.begin(), order_.end());
  }

  SceneObject* map(const SceneObject* o) const {
    if (!o) return nullptr;
    // Index 0 is the smallest possible second member, so the search lands on the entry for o
    // whatever its real index is, or on the next higher address when o was not copied.
    auto it = std::lower_bound(order_.begin(), order_.end(), std::pair<const SceneObject*, size_t>(o, 0));
    return it != order_.end() && it->first == o ? copies_[it->second] : nullptr;
  }

 private:
  std::vector<std::pair<const SceneObject*, size_t>> order_;
  const std::vector<SceneObject*>& copies_;
};

void World::sealTemplate(const std::vector<SceneObject*>& roots) {
  if (roots.empty()) return;
  SceneObject* group = roots.front();
  // The count runs on across the roots and does not restart, because copyGroup gathers the copies
  // of all roots in one list and looks them up by this index.
  uint32_t next = 0;
  std::vector<SceneObject*> stack;
  for (SceneObject* r : roots) {
    // Depth first, children in order: the same order copyTree visits them.
    stack.assign(1, r);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      o->templateRoot_ = group;
      o->cloneIndex_ = next++;
      // Pushed in reverse so the first child is popped first: for children A and B the stack holds
      // B, then A, and A's whole subtree is numbered before B.
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
  }
}

// Copies one object, then recurses into its children, appending to copies before descending so
// that positions there match sealTemplate's numbering. The result is neither registered nor
// remapped; callers do both once the whole tree exists.
SceneObject* World::copyTree(const SceneObject* src, SceneObject* parent, std::vector<SceneObject*>& copies,
                             bool asTemplate, std::vector<const SceneObject*>* sources) {
  SceneObject* o = newObject(src->name_, parent, asTemplate);
  o->tag_ = src->tag_;
  o->layer_ = src->layer_;
  o->activeSelf_ = src->activeSelf_;
  o->localPosition_ = src->localPosition_;
  o->localRotation_ = src->localRotation_;
  o->localScale_ = src->localScale_;
  copies.push_back(o);
  // Pushed in step with copies, so sources[i] is the original of copies[i], which LiveCopyRemap
  // relies on.
  if (sources) sources->push_back(src);
  o->components_.reserve(src->components_.size());
  for (const Component* c : src->components_) {
    Component* copy = c->type_->clone(*c);
    copy->enabled_ = c->enabled_;
    attach(*o, copy, *c->type_, false);
  }
  o->children_.reserve(src->children_.size());
  for (const SceneObject* ch : src->children_) copyTree(ch, o, copies, asTemplate, sources);
  return o;
}

// Needs the full list of copies, since a field in an early object may refer to one that is copied
// later.
void World::remapCopies(const SceneObject* group, const std::vector<SceneObject*>& copies) {
  CopyRemap remap(group, copies);
  for (SceneObject* o : copies) {
    for (Component* c : o->components_) {
      if (!c->type_->anyRefs) continue;
      for (const FieldInfo& f : c->type_->fields) {
        if (f.remap) f.remap(*c, remap);
      }
    }
  }
}

// Works in three passes: copy every root, remap across all of them, then register. References
// between roots are therefore settled before registration begins. Pass outRoots empty, because
// everything in it is registered at the end.
void World::copyGroup(const std::vector<SceneObject*>& roots, int sceneIndex, std::vector<SceneObject*>& outRoots) {
  if (roots.empty()) return;
  std::vector<SceneObject*> copies;
  for (const SceneObject* r : roots) {
    SceneObject* c = copyTree(r, nullptr, copies);
    outRoots.push_back(c);
  }
  remapCopies(roots.front()->templateRoot_, copies);
  for (SceneObject* c : outRoots) registerTree(c, sceneIndex);
}

SceneObject* World::instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation, SceneObject* parent) {
  return instantiateAt(t, parent, &position, &rotation);
}

SceneObject* World::instantiate(const TemplateRef& t, SceneObject* parent) {
  return instantiateAt(t, parent, nullptr, nullptr);
}

// The pose is placed before the copy is registered, so creation callbacks see it.
SceneObject* World::instantiateAt(const TemplateRef& t, SceneObject* parent, const Vec3* position,
                                  const Quat* rotation) {
  SceneObject* src = t.get();
  if (!src) return nullptr;
  // Shared by every call on this thread to reuse its capacity. A creation callback that
  // instantiates clears it, so it must not be read after the callbacks have run.
  thread_local std::vector<SceneObject*> copies;
  copies.clear();
  if (src->poolIndex_ < 0) {
    src->poolIndex_ = static_cast<int32_t>(pools_.size());
    pools_.push_back(TemplatePool{src, {}});
    pools_.back().trees.reserve(kMaxPooledTrees);  // with the first copy: returns never allocate
  }
  // Gives null when the pool is empty or removals are being flushed, and a fresh tree is built
  // instead. Both routes fill copies in the same order, so the remap below serves either.
  SceneObject* o = takeFromPool(src, parent, copies);
  if (!o) o = copyTree(src, parent, copies);
  // Set after the tree is built because rebuilding a pooled tree resets it to -1. returnToPool
  // uses it to find the pool when the copy is removed.
  o->poolIndex_ = src->poolIndex_;
  remapCopies(src->templateRoot_, copies);
  if (position && rotation) o->setPositionAndRotation(*position, *rotation);
  registerTree(o, parent ? parent->sceneIndex_ : activeScene_.buildIndex);
  runCreationCallbacks(o);
  return o;
}

// The copy stays a template: references inside it are remapped, but it is not registered and no
// creation callbacks run.
SceneObject* World::copyTemplateInto(const TemplateRef& t, SceneObject* parent) {
  SceneObject* src = t.get();
  if (!src) return nullptr;
  std::vector<SceneObject*> copies;
  SceneObject* o = copyTree(src, parent, copies, /*asTemplate=*/true);
  remapCopies(src->templateRoot_, copies);
  return o;
}

SceneObject* World::copyObject(const SceneObject* source, SceneObject* parent) {
  if (!source || source->isTemplate_ || source->removed_) return nullptr;
  if (parent && (parent->removed_ || parent->isTemplate_)) return nullptr;
  if (parent && (parent == source || parent->isChildOf(source))) {
    logError("copyObject: ", source->name_, " cannot be copied into its own subtree");
    return nullptr;
  }
  std::vector<SceneObject*> copies;
  std::vector<const SceneObject*> sources;
  SceneObject* o = copyTree(source, parent, copies, false, &sources);
  // Live objects fail CopyRemap's template test, so the originals recorded during the copy are
  // matched by address instead.
  LiveCopyRemap remap(sources, copies);
  for (SceneObject* c : copies) {
    for (Component* comp : c->components_) {
      if (!comp->type_->anyRefs) continue;
      for (const FieldInfo& f : comp->type_->fields) {
        if (f.remap) f.remap(*comp, remap);
      }
    }
  }
  registerTree(o, parent ? parent->sceneIndex_ : activeScene_.buildIndex);
  runCreationCallbacks(o);
  return o;
}

void World::destroyTemplate(SceneObject* root) {
  if (!root || !root->isTemplate_) return;
  // A nested template is listed only by its parent, so it is unlinked there; a top-level one is
  // taken out of templateRoots_.
  if (root->parent_) {
    auto& s = root->parent_->children_;
    s.erase(std::find(s.begin(), s.end(), root));
  } else {
    templateRoots_.erase(std::remove(templateRoots_.begin(), templateRoots_.end(), root), templateRoots_.end());
  }
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Must come before the components are deleted: freeing pooled trees reads block sizes from
    // this object's components and those of its whole subtree. Parents are popped before their
    // children, so that subtree is still intact here.
    if (o->poolIndex_ >= 0) dropPool(o->poolIndex_, o);
    for (Component* c : o->components_) {
      detail::componentSlots().release(c->slot_);
      delete c;
    }
    // The children and the slot are read before reset, after which the shell goes to the free list
    // for reuse.
    for (SceneObject* ch : o->children_) stack.push_back(ch);
    detail::objectSlots().release(o->slot_);
    --liveObjects_;
    o->reset();
    freeObjects_.push_back(o);
  }
}

}  // namespace engine
