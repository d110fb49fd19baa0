/*
 * Checks how a Camera maps between world space, screen pixels and GL clip space, and which camera
 * Camera::main() picks. The tests get their cameras from the fixture's camera() helper, which
 * places an object in the fixture's World and adds the component; the geometric tests repeat this
 * for each entry of kPoses. Expected pixels depend on the global Screen size, 1280 by 720 unless a
 * test changes it, so the centre is (640, 360). Screen y grows upwards.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtx/string_cast.hpp>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tol) {
  // The tolerance applies to each component on its own, not to the distance between the points. A
  // NaN compares false and so fails.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tol)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;  // degrees
};

// The identity pose alone would hide a swapped axis or a forgotten translation, so the others add
// an offset, turns about two axes and finally a roll.
const Pose kPoses[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}},
    {"turned right and looking up", {1, 2, 3}, {-20, 30, 0}},
    {"rolled and behind the origin", {-4, 0.5f, -8}, {10, 200, 45}},
};

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::setSize(1280, 720); }
  // Screen outlives the fixture, so the size is put back for whichever test runs next, even after
  // a failed assertion.
  void TearDown() override { Screen::setSize(1280, 720); }

  // Each call adds another object to the same world, so cameras from earlier loop passes still
  // exist beside the new one.
  Camera* camera(const Pose& p, const char* tag = nullptr) {
    SceneObject* o = world_.createObject(p.name);
    if (tag) o->setTag(tag);
    o->setPositionAndRotation(p.position, quatFromEuler(p.euler));
    return o->addComponent<Camera>();
  }

  World world_;
};

TEST_F(CameraTest, CentreOfTheViewLiesOnTheForwardAxis) {
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.name);
    Camera* cam = camera(p);
    const Vec3 forward = cam->object().forward();
    const Ray ray = cam->viewportPointToRay(Vec3(0.5f, 0.5f, 0.0f));
    EXPECT_TRUE(near(ray.direction, forward, 1e-5f));
    // Rays start on the near plane, not at the eye.
    EXPECT_TRUE(near(ray.origin, p.position + forward * cam->nearClipPlane, 1e-5f));
    // The z of a screen point is its depth along the forward axis in world units, here 7.
    EXPECT_TRUE(near(cam->worldToScreenPoint(p.position + forward * 7.0f), Vec3(640, 360, 7), 1e-3f));
  }
}

TEST_F(CameraTest, PointsProjectToTheSideTheyLieOn) {
  // Offsets in the camera's own axes (right, up, forward), and where they must land. The edge
  // cases pin the vertical field of view (degrees) and the aspect of the screen.
  const float tanHalf = std::tan(glm::radians(30.0f));
  // At depth 10 the half height is 10 * tan(30°), about 5.77, and the half width is that times
  // 1.78, about 10.26. Those offsets must land exactly on the top and right edges.
  const float aspect = 1280.0f / 720.0f;
  struct Case {
    const char* name;
    Vec3 offset;
    int sideX, sideY;    // -1 left/below the centre, 0 on the centre line, +1 right/above
    float edgeX, edgeY;  // exact pixel, or < 0 when only the side is checked
  };
  const Case cases[] = {
      {"right", {2, 0, 5}, +1, 0, -1, -1},
      {"left", {-2, 0, 5}, -1, 0, -1, -1},
      {"above", {0, 1, 5}, 0, +1, -1, -1},
      {"below", {0, -1, 5}, 0, -1, -1, -1},
      {"top edge", {0, 10 * tanHalf, 10}, 0, +1, 640, 720},
      {"right edge", {10 * tanHalf * aspect, 0, 10}, +1, 0, 1280, 360},
      {"lower-left corner", {-4 * tanHalf * aspect, -4 * tanHalf, 4}, -1, -1, 0, 0},
  };
  for (const Pose& p : kPoses) {
    Camera* cam = camera(p);
    const SceneObject& o = cam->object();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.name) + ", " + c.name);
      // Building the point from the object's own axes lets one table of cases serve every pose.
      const Vec3 world = o.position() + o.right() * c.offset.x + o.up() * c.offset.y + o.forward() * c.offset.z;
      const Vec3 s = cam->worldToScreenPoint(world);
      EXPECT_NEAR(s.z, c.offset.z, 1e-4f);
      // Anything within a hundredth of a pixel counts as on the centre line, which absorbs
      // rounding from the rotated poses.
      auto side = [](float v, float centre) { return std::abs(v - centre) < 1e-2f ? 0 : (v > centre ? 1 : -1); };
      EXPECT_EQ(side(s.x, 640), c.sideX) << s.x;
      EXPECT_EQ(side(s.y, 360), c.sideY) << s.y;
      if (c.edgeX >= 0) {
        EXPECT_NEAR(s.x, c.edgeX, 1e-2f);
      }
      if (c.edgeY >= 0) {
        EXPECT_NEAR(s.y, c.edgeY, 1e-2f);
      }
    }
    // A point behind the camera keeps a negative depth, by which callers can tell it apart; its x
    // and y are not checked.
    const Vec3 behind = cam->worldToScreenPoint(o.position() - o.forward() * 3.0f + o.right());
    EXPECT_NEAR(behind.z, -3.0f, 1e-4f);
  }
}

TEST_F(CameraTest, ScreenRaysAndProjectionAreInverse) {
  // A camera drawing into part of a screen that is not the default size.
  Screen::setSize(800, 600);
  const Vec2 points[] = {{10, 590}, {700, 120}, {333, 444}, {201, 61}};
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.name);
    Camera* cam = camera(p);
    // On 800 by 600 this covers x 200 to 600 and y 60 to 540. (201, 61) is just inside its corner,
    // while (10, 590) and (700, 120) are outside, so the mapping must hold beyond the rect too.
    cam->rect = Rect{0.25f, 0.1f, 0.5f, 0.8f};
    cam->fieldOfView = 75.0f;
    for (const Vec2& px : points) {
      const Ray ray = cam->screenPointToRay(px);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      EXPECT_NEAR(glm::dot(ray.origin - p.position, cam->object().forward()), cam->nearClipPlane, 1e-5f);
      for (float d : {0.0f, 2.5f, 40.0f}) {
        const Vec3 s = cam->worldToScreenPoint(ray.point(d));
        EXPECT_TRUE(near(Vec3(s.x, s.y, 0), Vec3(px, 0), 2e-2f)) << "distance " << d;
        // The distance d runs along the ray, so off the centre it differs from the depth in s.z.
        // The whole of s goes back in because z tells how far out the point lies.
        EXPECT_TRUE(near(cam->screenToWorldPoint(s), ray.point(d), 1e-3f));
      }
    }
  }
}

TEST_F(CameraTest, GlMatricesAgreeWithTheProjection) {
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.name);
    Camera* cam = camera(p);
    const SceneObject& o = cam->object();
    const Mat4 view = cam->viewMatrix();
    const Mat4 proj = cam->projectionMatrix();
    // Forward becomes GL's -Z, right stays +X, up stays +Y.
    EXPECT_TRUE(near(Vec3(view * Vec4(o.position() + o.forward(), 1)), Vec3(0, 0, -1), 1e-5f));
    EXPECT_TRUE(near(Vec3(view * Vec4(o.position() + o.right(), 1)), Vec3(1, 0, 0), 1e-5f));
    EXPECT_TRUE(near(Vec3(view * Vec4(o.position() + o.up(), 1)), Vec3(0, 1, 0), 1e-5f));

    const Vec3 world = o.position() + o.right() * 1.5f + o.up() * -0.7f + o.forward() * 6.0f;
    const Vec4 clip = proj * view * Vec4(world, 1);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 screen = cam->worldToScreenPoint(world);
    // Normalised coordinates run from -1 to 1, so adding 1 and scaling by half the screen size
    // gives pixels.
    EXPECT_TRUE(near(Vec3((ndc.x + 1) * 640, (ndc.y + 1) * 360, 0), Vec3(screen.x, screen.y, 0), 1e-2f));
    auto depth = [&](float d) {
      const Vec4 c = proj * view * Vec4(o.position() + o.forward() * d, 1);
      return c.z / c.w;
    };
    // GL depth after the divide by w is -1 on the near plane and 1 on the far plane.
    EXPECT_NEAR(depth(cam->nearClipPlane), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(cam->farClipPlane), 1.0f, 1e-4f);
  }
}

TEST_F(CameraTest, MainIsTheEnabledCameraOnAnActiveTaggedObject) {
  const Pose p{"cam", {0, 0, 0}, {0, 0, 0}};
  Camera* untagged = camera(p);
  Camera* off = camera(p, "MainCamera");
  off->setEnabled(false);
  Camera* on = camera(p, "MainCamera");
  Camera* spare = camera(p, "MainCamera");
  EXPECT_NE(untagged, Camera::main());
  // The untagged camera lacks the tag and the second one is disabled, which leaves the third as
  // the first that qualifies.
  EXPECT_EQ(Camera::main(), on);

  on->setEnabled(false);
  EXPECT_EQ(Camera::main(), spare);
  off->setEnabled(true);
  on->setEnabled(true);
  EXPECT_EQ(Camera::main(), spare);  // the answer is kept while it stays valid

  // The component stays enabled here; the inactive object alone is enough to rule it out, both for
  // main() and for the enabled list checked below.
  spare->object().setActive(false);
  EXPECT_EQ(Camera::main(), off);
  off->object().setTag("Untagged");
  EXPECT_EQ(Camera::main(), on);
  world_.destroy(&on->object());
  EXPECT_EQ(Camera::main(), nullptr);

  const auto& enabled = Camera::enabledCameras();
  EXPECT_NE(std::find(enabled.begin(), enabled.end(), untagged), enabled.end());
  EXPECT_EQ(std::find(enabled.begin(), enabled.end(), spare), enabled.end());
}

}  // namespace
}  // namespace engine
