/*
 * One number drives the whole flash: the alpha of m_Color. A shot or Show sets it to 0.5, update
 * lowers it and derives the light's intensity from it, and below 0.01 update turns mesh and light
 * off. SetMesh and SetLight also record what they set, so update knows what is showing. onCreate
 * has to run first, because it collects the renderers and the light that the other methods use.
 */
#include "game/weapons/custom_muzzle.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

REDOUBT_COMPONENT(CustomMuzzle) {
  t.field("m_FadeSpeed", &CustomMuzzle::m_FadeSpeed);
  t.field("m_Color", &CustomMuzzle::m_Color);
  t.field("m_LightIntensity", &CustomMuzzle::m_LightIntensity);
  t.method("Shoot", &CustomMuzzle::Shoot);
  t.method("ShootLightOnly", &CustomMuzzle::ShootLightOnly);
  t.method("SetFadeSpeed", &CustomMuzzle::SetFadeSpeed);
}

void CustomMuzzle::onCreate() {
  m_Transform = engine::ObjectRef(&object());
  m_ForceShow = false;
  // The light's authored intensity is kept and the light starts dark; the tint's colour comes
  // from the material, with alpha 0.
  std::vector<engine::MeshRenderer*> found;
  object().getComponentsInChildren<engine::MeshRenderer>(found, /*includeInactive=*/true);
  renderers_.assign(found.begin(), found.end());
  if (!found.empty()) {
    engine::Color tint = found.front()->getColor("_TintColor");
    m_Color = engine::Color{tint.r, tint.g, tint.b, 0.0f};
  }
  engine::Light* light = object().getComponentInChildren<engine::Light>(/*includeInactive=*/true);
  light_ = engine::Ref<engine::Light>(light);
  hasLight_ = light != nullptr;
  if (light) m_LightIntensity = light->intensity;
  // Also covers an object without renderers, where the branch above has not cleared the alpha.
  m_Color.a = 0.0f;
  SetMesh(false);
  SetLight(false, 0.0f);
}

void CustomMuzzle::ShootInternal(bool showMesh) {
  // Set before SetMesh, which writes m_Color to the materials. A light-only shot leaves the mesh
  // hidden or shown as it was, so a mesh still fading from an earlier shot brightens again.
  m_Color.a = 0.5f;
  if (showMesh) {
    float spin = static_cast<float>(world().random().range(0, 360));
    object().rotate(engine::Vec3(0.0f, 0.0f, spin), true);
    SetMesh(true);
  }
  if (hasLight_) SetLight(true, m_LightIntensity);
}

void CustomMuzzle::Show() {
  SetMesh(true);
  if (hasLight_) SetLight(true, m_LightIntensity);
  m_Color.a = 0.5f;
}

void CustomMuzzle::update() {
  // While forced, the alpha is put back to 0.5 every frame, so the fade starts only once the flag
  // is cleared.
  if (m_ForceShow) {
    Show();
  } else if (m_Color.a > 0.0f) {
    // With the default speed at 60 frames per second, 0.5 drops to 0.425 in the first frame, and
    // the light to 0.85 of its authored intensity.
    m_Color.a -= m_FadeSpeed * engine::deltaTime() * 60.0f;
    // Full intensity at alpha 0.5.
    if (hasLight_) SetLight(lightOn_, m_LightIntensity * 2.0f * m_Color.a);
  }
  // Alpha may end slightly below 0, which simply keeps the flash hidden.
  if (m_Color.a < 0.01f) {
    SetMesh(false);
    if (hasLight_) SetLight(false, lightNow_);
  }
  if (meshShown_) {
    for (const auto& r : renderers_) {
      if (engine::MeshRenderer* mesh = r.get()) mesh->setColor("_TintColor", m_Color);
    }
  }
}

void CustomMuzzle::SetMesh(bool on) {
  meshShown_ = on;
  for (const auto& r : renderers_) {
    if (engine::MeshRenderer* mesh = r.get()) {
      mesh->setColor("_TintColor", m_Color);
      mesh->setEnabled(on);
    }
  }
}

void CustomMuzzle::SetLight(bool on, float intensity) {
  lightOn_ = on;
  lightNow_ = intensity;
  if (engine::Light* light = light_.get()) {
    light->intensity = intensity;
    light->setEnabled(on);
  }
}
