// Named material colours: the names code uses reach the drawn fields, other names are kept
// and read back, and what is drawn is colour times tint.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"

namespace engine {
namespace {

TEST(Material, NamedColoursReachTheDrawnFieldsAndOthersAreKept) {
  World world;
  auto* r = world.createObject("part")->addComponent<MeshRenderer>();
  const Color red{1, 0, 0, 1}, half{0.5f, 0.5f, 0.5f, 0.5f}, glow{0, 0.2f, 0.9f, 1}, other{0.1f, 0.2f, 0.3f, 0.4f};
  struct Case {
    const char* name;
    Color value;
    Color* field;  // the field it lands in, or null for a kept-only colour
  };
  const Case cases[] = {
      {"_Color", red, &r->color},
      {"_TintColor", half, &r->tint},
      {"_EmissionColor", glow, &r->emission},
      {"_RimColor", other, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r->hasColor(c.name), c.field != nullptr);
    r->setColor(c.name, c.value);
    EXPECT_TRUE(r->hasColor(c.name));
    EXPECT_EQ(r->getColor(c.name), c.value);
    if (c.field) {
      EXPECT_EQ(*c.field, c.value);
    }
  }
  r->setColor("_RimColor", red);  // a second set replaces, never adds
  EXPECT_EQ(r->getColor("_RimColor"), red);
  EXPECT_EQ(r->drawnColor(), (Color{0.5f, 0, 0, 0.5f}));
  EXPECT_EQ(r->getColor("_Missing"), (Color{0, 0, 0, 0}));
}

TEST(Material, ParticleTintIsTheTintColourProperty) {
  World world;
  auto* e = world.createObject("flash")->addComponent<ParticleEmitter>();
  e->setColor("_TintColor", Color{1, 0.5f, 0, 1});
  EXPECT_EQ(e->tint, (Color{1, 0.5f, 0, 1}));
  e->setColor("_Color", Color{0, 1, 0, 1});
  EXPECT_EQ(e->startColor, (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace engine
