#pragma once
// A triangle-mesh collider for scenery (static or code-moved; it never joins a rigid body).
// Vertices are in the object's local space; every three indices make a triangle. The collider
// keeps its own copy of the mesh for Bullet, so the fields may be edited freely; call setMesh
// (or refreshShape after editing the fields) to use a new mesh.
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace engine {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  MeshCollider() = default;
  MeshCollider(const MeshCollider& other);
  ~MeshCollider() override;

  void setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
  void shapeFieldsChanged() override;
  bool canJoinBody() const override { return false; }

 private:
  // The mesh as Bullet sees it, built once per mesh and shared by every scaled shape.
  std::vector<Vec3> bulletVertices_;
  std::vector<int> bulletIndices_;
  std::unique_ptr<btTriangleIndexVertexArray> triangles_;
  std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace engine
