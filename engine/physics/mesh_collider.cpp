/*
 * Checks an indexed mesh, copies it for Bullet and builds one unscaled triangle tree, which is
 * then wrapped in a light scaled shape for each scale asked for. A field change drops the tree,
 * and the next buildShape makes it again from the current fields.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/physics/bullet_world.h"

namespace engine {

REDOUBT_COMPONENT(MeshCollider) {
  t.field<Vec3>("center", &MeshCollider::center);
  t.field("vertices", &MeshCollider::vertices);
  t.field("indices", &MeshCollider::indices);
}

// A copy takes the mesh, not Bullet's view of it.
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), vertices(other.vertices), indices(other.indices) {}

MeshCollider::~MeshCollider() = default;

// Bullet goes on reading the old copies until the queued refresh is applied.
void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  refreshShape();
}

// The tree points into the triangle array, so it goes first.
void MeshCollider::shapeFieldsChanged() {
  tree_.reset();
  triangles_.reset();
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vec3& scale) {
  if (!tree_) {
    // Leftover indices are ignored: 7 indices make 2 triangles.
    const int triangleCount = static_cast<int>(indices.size() / 3);
    if (triangleCount == 0) return nullptr;
    const int vertexCount = static_cast<int>(vertices.size());
    // Bullet would read vertices through these indices unchecked. On failure tree_ stays null, so
    // the next call checks again.
    for (size_t i = 0; i < static_cast<size_t>(triangleCount) * 3; ++i) {
      if (indices[i] < 0 || indices[i] >= vertexCount) {
        logError("MeshCollider on ", object().name(), ": index ", indices[i], " is outside its ", vertexCount,
                 " vertices");
        return nullptr;
      }
    }
    // The array below keeps raw pointers into these copies, so they may change only once the tree
    // is gone.
    bulletVertices_ = vertices;
    bulletIndices_.assign(indices.begin(), indices.begin() + triangleCount * 3);
    static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "vertices are passed to Bullet as packed floats");
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        triangleCount, bulletIndices_.data(), static_cast<int>(3 * sizeof(int)), vertexCount,
        reinterpret_cast<btScalar*>(bulletVertices_.data()), static_cast<int>(sizeof(Vec3)));
    tree_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
  }
  return std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), toBullet(scale));
}

}  // namespace engine
