// The 3D render scale: what a setter takes, and a scale held for the run against the game's
// graphics setting.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/render_scale.h"

namespace engine {
namespace {

TEST(RenderScaleTest, SharesOutsideTheRangeOrNotNumbersAreBroughtIn) {
  struct Case {
    float given, taken;
  };
  const Case cases[] = {{0.5f, 0.5f},
                        {1.0f, 1.0f},
                        {2.0f, 1.0f},
                        {0.1f, kMinRenderScale},
                        {-1.0f, kMinRenderScale},
                        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    setRenderScale(c.given);
    EXPECT_EQ(renderScale(), c.taken);
  }
  setRenderScale(1.0f);
}

TEST(RenderScaleTest, AHeldScaleOutlastsLaterSettingsUntilReleased) {
  holdRenderScale(0.6f);
  setRenderScale(0.5f);  // the graphics setting applied at start
  EXPECT_EQ(renderScale(), 0.6f);
  releaseRenderScale();
  setRenderScale(0.5f);
  EXPECT_EQ(renderScale(), 0.5f);
  setRenderScale(1.0f);
}

}  // namespace
}  // namespace engine
