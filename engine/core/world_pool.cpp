// Template pools: a removed copy of a template goes back to the template's pool when its tree
// still has the template's shape, and the next copy is rebuilt in that memory. Its object shells
// keep their names' and lists' capacity and its components their blocks, so a steady stream of
// copies allocates nothing.
#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {

// Same components by type and same children, each still under its parent, all the way down.
bool sameShape(const SceneObject* o, const SceneObject* t) {
  const auto& oc = o->components();
  const auto& tc = t->components();
  if (oc.size() != tc.size() || o->children().size() != t->children().size()) return false;
  for (size_t i = 0; i < oc.size(); ++i) {
    if (&oc[i]->type() != &tc[i]->type()) return false;
  }
  for (size_t i = 0; i < o->children().size(); ++i) {
    const SceneObject* ch = o->children()[i];
    if (ch->parent() != o || !sameShape(ch, t->children()[i])) return false;
  }
  return true;
}

}  // namespace

bool World::returnToPool(SceneObject* o) {
  if (o->poolIndex_ < 0 || static_cast<size_t>(o->poolIndex_) >= pools_.size()) return false;
  TemplatePool& pool = pools_[static_cast<size_t>(o->poolIndex_)];
  if (!pool.source || pool.trees.size() >= kMaxPooledTrees || !sameShape(o, pool.source)) return false;
  retireTree(o);
  o->parent_ = nullptr;
  pool.trees.push_back(o);
  return true;
}

// The components end as a removed one's would (their destructors run now); their blocks and the
// object shells stay for the next copy.
void World::retireTree(SceneObject* o) {
  for (SceneObject* ch : o->children_) retireTree(ch);
  for (Component*& c : o->components_) c->~Component();
  o->registered_ = false;
}

SceneObject* World::takeFromPool(const SceneObject* src, SceneObject* parent, std::vector<SceneObject*>& copies) {
  if (src->poolIndex_ < 0 || flushing_) return nullptr;
  TemplatePool& pool = pools_[static_cast<size_t>(src->poolIndex_)];
  if (pool.trees.empty()) return nullptr;
  SceneObject* o = pool.trees.back();
  pool.trees.pop_back();
  rebuildFromTemplate(o, src, copies);
  o->parent_ = parent;
  if (parent) parent->children_.push_back(o);
  return o;
}

// In copyTree's order (an object, then its children), so references remap the same way.
void World::rebuildFromTemplate(SceneObject* o, const SceneObject* src, std::vector<SceneObject*>& copies) {
  o->world_ = this;
  o->name_ = src->name_;
  o->tag_ = src->tag_;
  o->layer_ = src->layer_;
  o->sceneIndex_ = -1;
  o->cloneIndex_ = 0;
  o->templateRoot_ = nullptr;
  o->poolIndex_ = -1;
  o->activeSelf_ = src->activeSelf_;
  o->activeInHierarchy_ = false;
  o->removed_ = false;
  o->isTemplate_ = false;
  o->keepAcrossLoads_ = false;
  o->registered_ = false;
  o->localPosition_ = src->localPosition_;
  o->localRotation_ = src->localRotation_;
  o->localScale_ = src->localScale_;
  ++o->poseVersion_;
  ++SceneObject::poseChangeCount_;
  o->worldDirty_ = true;
  o->slot_ = detail::objectSlots().acquire(o);
  ++liveObjects_;
  copies.push_back(o);
  for (size_t i = 0; i < src->components_.size(); ++i) {
    const Component* from = src->components_[i];
    Component* c = from->type_->cloneInto(o->components_[i], *from);
    c->enabled_ = from->enabled_;
    c->object_ = o;
    c->type_ = from->type_;
    c->slot_ = detail::componentSlots().acquire(c);
    o->components_[i] = c;
  }
  for (size_t i = 0; i < src->children_.size(); ++i) rebuildFromTemplate(o->children_[i], src->children_[i], copies);
}

void World::reserveCopies(const TemplateRef& t, int count) {
  SceneObject* src = t.get();
  if (!src || count <= 0) return;
  if (src->poolIndex_ < 0) {
    src->poolIndex_ = static_cast<int32_t>(pools_.size());
    pools_.push_back(TemplatePool{src, {}});
    pools_.back().trees.reserve(kMaxPooledTrees);
  }
  TemplatePool& pool = pools_[static_cast<size_t>(src->poolIndex_)];
  const size_t want = std::min(static_cast<size_t>(count), kMaxPooledTrees);
  std::vector<SceneObject*> copies;
  while (pool.trees.size() < want) {
    copies.clear();
    SceneObject* o = copyTree(src, nullptr, copies);
    // As a removed copy is: no slots, not counted, its components ended.
    for (SceneObject* c : copies) {
      for (Component* comp : c->components_) detail::componentSlots().release(comp->slot_);
      detail::objectSlots().release(c->slot_);
      c->removed_ = true;
      --liveObjects_;
    }
    retireTree(o);
    pool.trees.push_back(o);
  }
}

void World::dropPool(int32_t index, const SceneObject* src) {
  TemplatePool& pool = pools_[static_cast<size_t>(index)];
  for (SceneObject* o : pool.trees) freePooledTree(o, src);
  pool.trees.clear();
  pool.trees.shrink_to_fit();
  pool.source = nullptr;
}

// The components were destroyed when the tree was pooled: only their blocks go.
void World::freePooledTree(SceneObject* o, const SceneObject* src) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component::operator delete(o->components_[i], src->components_[i]->type_->size);
  }
  for (size_t i = 0; i < o->children_.size(); ++i) freePooledTree(o->children_[i], src->children_[i]);
  o->reset();
  freeObjects_.push_back(o);
}

}  // namespace engine
