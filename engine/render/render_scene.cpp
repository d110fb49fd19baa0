/*
 * Sorts registered MeshRenderers into instance groups, merged static batches or a transparent
 * list, with a separate list of shadow casters. Each renderer's placed_ holds its indices into
 * those containers and a snapshot of the state last used. sync compares live state with that
 * snapshot, then rewrites the entry in place or moves it with unplace and place. Static changes
 * only mark batches dirty, and sync rebuilds those after its pass over the renderers.
 */
#include "engine/render/render_scene.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

bool isBlack(const Color& c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f; }

// Whether a view draws objects on the layer.
bool shows(const DetailView& v, int layer) {
  // The range test comes first because shifting by a negative or too large count is undefined. A
  // mask of 5 shows layers 0 and 2.
  return layer >= 0 && layer <= 31 && ((static_cast<unsigned>(v.cullingMask) >> layer) & 1u);
}

// Caches the name lookup, including a failed one, so an unknown name isn't searched for again
// until it changes.
void resolveMesh(MeshRenderer& r, std::string& name, std::optional<MeshKind>& kind) {
  if (r.mesh == name) return;
  name = r.mesh;
  kind = meshKindFromName(name);
}

}  // namespace

RenderScene& RenderScene::instance() {
  static RenderScene scene;
  return scene;
}

RenderScene::Pass RenderScene::passFor(const MeshRenderer& r) {
  // The cached kind counts only while its name still matches, so the answer is right even before
  // place has refreshed the snapshot.
  const auto kind = r.placed_.meshName == r.mesh ? r.placed_.resolved : meshKindFromName(r.mesh);
  if (!kind) return None;
  if (r.blend != BlendMode::Opaque) return Transparent;
  // Emission is per instance, not baked: an emissive static part stays instanced.
  if (r.isStatic && isBlack(r.emission)) return Static;
  return Instanced;
}

MeshKind RenderScene::meshOf(const MeshRenderer& r) { return r.placed_.meshKind; }

void RenderScene::add(MeshRenderer& r) {
  if (r.listIndex_.value >= 0) return;
  r.listIndex_.value = static_cast<int>(all_.size());
  all_.push_back(&r);
  place(r);
}

// Fills the gap with the last renderer, so removal is quick but the order of all_ changes. The
// index is set to -1 last because the renderer moved may be r itself.
void RenderScene::remove(MeshRenderer& r) {
  const int index = r.listIndex_.value;
  if (index < 0) return;
  unplace(r);
  MeshRenderer* last = all_.back();
  all_[static_cast<size_t>(index)] = last;
  last->listIndex_.value = index;
  all_.pop_back();
  r.listIndex_.value = -1;
}

// Expects r to be in no bucket: a new renderer, or one just passed through unplace. The snapshot
// taken here is what sync later compares against.
void RenderScene::place(MeshRenderer& r) {
  auto& p = r.placed_;
  resolveMesh(r, p.meshName, p.resolved);
  const Pass pass = passFor(r);
  SceneObject& o = r.object();
  p.pass = pass;
  p.layer = o.layer();
  p.unlit = r.unlit;
  // An unknown name borrows the box so that bounds can still be computed; its pass is None, which
  // keeps it out of every drawing and caster list.
  p.meshKind = p.resolved.value_or(MeshKind::Box);
  p.poseVersion = o.poseVersion();
  p.color = r.drawnColor();
  p.emission = r.emission;
  p.root = nullptr;
  // Must precede detailFor, which reads the centre and radius. p.detail still holds the previous
  // choice at that point, and detailFor depends on it.
  updateBounds(r);
  p.detail = pass == Instanced ? detailFor(r) : MeshDetail::Full;
  switch (pass) {
    case None: break;
    case Instanced: {
      auto it = std::find_if(groups_.begin(), groups_.end(), [&](const InstanceGroup& g) {
        return g.mesh == p.meshKind && g.detail == p.detail && g.layer == p.layer;
      });
      if (it == groups_.end()) {
        groups_.push_back(InstanceGroup{p.meshKind, p.detail, p.layer, {}, {}, {}, 0});
        it = groups_.end() - 1;
      }
      p.bucket = static_cast<int>(it - groups_.begin());
      p.slot = static_cast<int>(it->members.size());
      it->members.push_back(&r);
      // data and changed grow together with members so one slot indexes all three; writeInstance
      // then fills the blank entry.
      it->data.emplace_back();
      it->changed.push_back(0);
      writeInstance(r);
      break;
    }
    case Static: {
      p.root = o.root();
      auto it = std::find_if(batches_.begin(), batches_.end(), [&](const StaticBatch& b) {
        return b.root == p.root && b.layer == p.layer && b.unlit == p.unlit;
      });
      if (it == batches_.end()) {
        batches_.emplace_back();
        it = batches_.end() - 1;
        it->root = p.root;
        it->layer = p.layer;
        it->unlit = p.unlit;
      }
      p.bucket = static_cast<int>(it - batches_.begin());
      p.slot = static_cast<int>(it->members.size());
      it->members.push_back(&r);
      it->dirty = true;
      batchesDirty_ = true;
      break;
    }
    case Transparent:
      p.slot = static_cast<int>(transparent_.size());
      transparent_.push_back(&r);
      break;
  }
  if (r.castShadow && pass != None) {
    p.caster = static_cast<int>(casters_.size());
    casters_.push_back(ShadowCaster{&r, 0, {}});
    updateCaster(casters_.back());
  }
}

// Removes r from its containers by moving the last entry into its slot and correcting that entry's
// index. An emptied static batch stays until dropEmptyBatches, so other batches' bucket numbers
// hold meanwhile.
void RenderScene::unplace(MeshRenderer& r) {
  auto& p = r.placed_;
  const auto slot = static_cast<size_t>(p.slot);
  switch (p.pass) {
    case None: break;
    case Instanced: {
      InstanceGroup& g = groups_[static_cast<size_t>(p.bucket)];
      MeshRenderer* last = g.members.back();
      g.members[slot] = last;
      g.data[slot] = g.data.back();
      last->placed_.slot = p.slot;
      g.members.pop_back();
      g.data.pop_back();
      g.changed.pop_back();
      // Only a moved entry needs a new stamp. Removing slot 0 of three moves slot 2 there and
      // stamps it; removing slot 2 leaves the other two as they were.
      if (slot < g.members.size()) {
        g.changed[slot] = ++changeCounter_;
        g.lastChange = changeCounter_;
      }
      break;
    }
    case Static: {
      StaticBatch& b = batches_[static_cast<size_t>(p.bucket)];
      MeshRenderer* last = b.members.back();
      b.members[slot] = last;
      last->placed_.slot = p.slot;
      b.members.pop_back();
      b.dirty = true;
      batchesDirty_ = true;
      break;
    }
    case Transparent: {
      MeshRenderer* last = transparent_.back();
      transparent_[slot] = last;
      last->placed_.slot = p.slot;
      transparent_.pop_back();
      break;
    }
  }
  if (p.caster >= 0) {
    const auto c = static_cast<size_t>(p.caster);
    casters_[c] = casters_.back();
    casters_[c].renderer->placed_.caster = p.caster;
    casters_.pop_back();
  }
  p.pass = None;
  // Cleared after the swaps, which may have written to r's own indices when r was the last entry.
  // The detail is left alone for the next place.
  p.bucket = p.slot = p.caster = -1;
}

// The absolute matrix turns the mesh's half extents into those of a world-aligned box, whose half
// diagonal is the radius. A unit box gives 0.866 unrotated and about 1.118 turned 45 degrees about
// Y, so the sphere encloses the part but isn't the tightest.
void RenderScene::updateBounds(MeshRenderer& r) {
  auto& p = r.placed_;
  const MeshData& m = primitiveMesh(p.meshKind);
  const Mat4& model = r.object().localToWorld();
  const glm::mat3 rs(model);
  const glm::mat3 absM(glm::abs(rs[0]), glm::abs(rs[1]), glm::abs(rs[2]));
  p.center = Vec3(model * Vec4((m.boundsMin + m.boundsMax) * 0.5f, 1.0f));
  p.radius = glm::length(absM * ((m.boundsMax - m.boundsMin) * 0.5f));
}

MeshDetail RenderScene::detailFor(const MeshRenderer& r) const {
  const auto& p = r.placed_;
  if (!hasCoarseDetail(p.meshKind) || views_.empty()) return MeshDetail::Full;
  // The largest the part appears in any view that shows its layer, in pixels of radius.
  float pixels = 0.0f;
  bool seen = false;
  for (const DetailView& v : views_) {
    if (!shows(v, p.layer)) continue;
    // The floor prevents division by zero with a camera at the centre. A radius of 0.5 seen from
    // 10 m at 800 pixels per radian counts as 40 pixels.
    const float distance = std::max(glm::length(p.center - v.position), 1e-3f);
    pixels = std::max(pixels, p.radius / distance * v.pixelsPerRadian);
    seen = true;
  }
  // Out of sight of every view, the part keeps its detail rather than changing groups for nothing.
  if (!seen) return p.detail;
  // The limit depends on the detail in use, so a size between the two thresholds needn't flip the
  // part back and forth as the camera moves slightly.
  const float limit = p.detail == MeshDetail::Coarse ? kFullAbovePixels : kCoarseBelowPixels;
  if (p.detail == MeshDetail::Coarse) return pixels > limit ? MeshDetail::Full : MeshDetail::Coarse;
  return pixels < limit ? MeshDetail::Coarse : MeshDetail::Full;
}

void RenderScene::writeInstance(MeshRenderer& r) {
  const auto& p = r.placed_;
  InstanceGroup& g = groups_[static_cast<size_t>(p.bucket)];
  const auto slot = static_cast<size_t>(p.slot);
  const Color& e = r.emission;
  // The unlit flag travels in the emission's alpha, which is why instanced groups aren't keyed by
  // it as static batches are.
  g.data[slot] = InstanceData{r.object().localToWorld(), r.drawnColor(), Color{e.r, e.g, e.b, r.unlit ? 1.0f : 0.0f}};
  // Slot and group get the same stamp from a growing counter, so newer writes can be told from
  // older ones.
  g.changed[slot] = ++changeCounter_;
  g.lastChange = changeCounter_;
}

void RenderScene::updateCaster(ShadowCaster& c) {
  const MeshRenderer& r = *c.renderer;
  const MeshData& m = primitiveMesh(r.placed_.meshKind);
  c.poseVersion = r.object().poseVersion();
  c.shadow = blobShadowFor(m.boundsMin, m.boundsMax, r.object().localToWorld());
}

// Covers changes that alter which container or caster list r belongs in. Changes of pose or colour
// that leave it where it is are handled by sync.
bool RenderScene::needsReplace(MeshRenderer& r) const {
  const auto& p = r.placed_;
  const Pass want = passFor(r);
  if (want != p.pass || r.object().layer() != p.layer || (r.castShadow && want != None) != (p.caster >= 0)) return true;
  if (want == Static) {
    if (r.unlit != p.unlit) return true;
    // A move may have been a change of parent: statics are merged per root.
    if (r.object().poseVersion() != p.poseVersion && r.object().root() != p.root) return true;
  }
  return false;
}

void RenderScene::sync(std::span<const DetailView> views) {
  views_.assign(views.begin(), views.end());
  // Batches built while no camera looked (under a covered screen) are split again for the first
  // views that come.
  if (unviewedBatches_ && !views_.empty()) {
    // Unlit batches are skipped because rebuild doesn't subdivide them, so the views make no
    // difference to their triangles.
    for (StaticBatch& b : batches_) {
      if (!b.unlit && !b.splitForViews) {
        b.dirty = true;
        batchesDirty_ = true;
      }
    }
    unviewedBatches_ = false;
  }
  // unplace and place alter the buckets but not all_, so calling them inside this loop is fine.
  for (MeshRenderer* r : all_) {
    auto& p = r->placed_;
    // Needs its own test: going from box to sphere leaves the pass unchanged, so needsReplace
    // would miss it.
    if (r->mesh != p.meshName) {
      // A new mesh name: resolve and move to the right group.
      unplace(*r);
      place(*r);
      continue;
    }
    if (needsReplace(*r)) {
      unplace(*r);
      place(*r);
      continue;
    }
    const SceneObject& o = r->object();
    const bool moved = o.poseVersion() != p.poseVersion;
    const Color drawn = r->drawnColor();
    const bool recoloured = drawn != p.color || r->emission != p.emission || r->unlit != p.unlit;
    if (moved || recoloured) {
      p.poseVersion = o.poseVersion();
      p.color = drawn;
      p.emission = r->emission;
      p.unlit = r->unlit;
      // Bounds are refreshed before the detail check further down, so a part that moved this frame
      // is measured at its new position.
      if (p.pass == Instanced) {
        updateBounds(*r);
        writeInstance(*r);
      } else if (p.pass == Static) {
        batches_[static_cast<size_t>(p.bucket)].dirty = true;
        batchesDirty_ = true;
      }
    }
    if (p.caster >= 0) {
      ShadowCaster& c = casters_[static_cast<size_t>(p.caster)];
      // Compares with the caster's own pose version, since the one in p has already been brought
      // up to date above.
      if (c.poseVersion != o.poseVersion()) updateCaster(c);
    }
    // The camera moves too, so the detail is checked every frame; a change moves groups.
    if (p.pass == Instanced && detailFor(*r) != p.detail) {
      unplace(*r);
      place(*r);
    }
  }
  if (batchesDirty_) {
    // Runs before the rebuilds so that no work goes into batches whose last member has left.
    dropEmptyBatches();
    for (StaticBatch& b : batches_) {
      if (b.dirty) rebuild(b);
    }
    batchesDirty_ = false;
  }
}

// Merges the members into one world-space mesh with their colours baked into the vertices. Each
// part is subdivided right after it is appended, from its own first index on, so a near part's
// finer cut doesn't spread to the others. Camera movement alone doesn't mark a batch dirty, so the
// cut reflects the views at build time.
void RenderScene::rebuild(StaticBatch& b) {
  b.mesh.vertices.clear();
  b.mesh.indices.clear();
  for (MeshRenderer* r : b.members) {
    const size_t first = b.mesh.indices.size(), firstVertex = b.mesh.vertices.size();
    b.mesh.append(primitiveMesh(r->placed_.meshKind), r->object().localToWorld(), r->drawnColor());
    if (!b.unlit) b.mesh.subdivide(first, litEdgeFor(b, firstVertex), kLargestSplit);
  }
  b.splitForViews = !views_.empty();
  if (!b.splitForViews) unviewedBatches_ = true;
  b.mesh.computeBounds();
  b.version = ++changeCounter_;
  b.dirty = false;
}

// Pieces of kMaxLitEdge, or longer where that spans less than kLitEdgeAngle from the nearest
// point of the part's sphere (its vertices from `firstVertex` on) in every view that shows the
// batch. An angle, not pixels: the same look, and the same triangles, at any resolution. One
// length for the whole part, so the two halves of a face are cut alike and meet without cracks.
float RenderScene::litEdgeFor(const StaticBatch& b, size_t firstVertex) const {
  // A part that added no vertices would make the read below run past the end.
  if (firstVertex >= b.mesh.vertices.size()) return kMaxLitEdge;
  Vec3 lo = b.mesh.vertices[firstVertex].position, hi = lo;
  for (size_t i = firstVertex; i < b.mesh.vertices.size(); ++i) {
    lo = glm::min(lo, b.mesh.vertices[i].position);
    hi = glm::max(hi, b.mesh.vertices[i].position);
  }
  const Vec3 centre = (lo + hi) * 0.5f;
  const float radius = glm::length(hi - lo) * 0.5f;
  float edge = std::numeric_limits<float>::max();
  bool seen = false;
  for (const DetailView& v : views_) {
    if (!shows(v, b.layer)) continue;
    // Distance to the sphere's surface, zero for a camera inside it. With a radius of 1 and the
    // centre 21 m away, the edge allowed is kLitEdgeAngle times 20.
    const float distance = std::max(glm::length(centre - v.position) - radius, 0.0f);
    edge = std::min(edge, kLitEdgeAngle * distance);
    seen = true;
  }
  // The nearest view gives the smallest edge, and kMaxLitEdge is the lower bound, so close parts
  // aren't cut ever finer.
  return seen ? std::max(edge, kMaxLitEdge) : kMaxLitEdge;
}

void RenderScene::dropEmptyBatches() {
  for (size_t i = 0; i < batches_.size();) {
    if (!batches_[i].members.empty()) {
      ++i;
      continue;
    }
    // Later batches shift down, so their members' bucket numbers are rewritten at once. If batch 1
    // of three is empty, old batch 2 becomes 1, and i stays at 1 to test it next.
    batches_.erase(batches_.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t j = i; j < batches_.size(); ++j) {
      for (MeshRenderer* r : batches_[j].members) r->placed_.bucket = static_cast<int>(j);
    }
  }
}

}  // namespace engine
