#pragma once
// The muzzle flash of a gun: a shot shows the flash mesh and its light at half opacity with a
// random spin about the barrel axis; they fade out over a few frames (seven at 60 frames per
// second with the defaults). The opacity is the alpha of m_Color, written to the flash
// material's "_TintColor" every frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

class CustomMuzzle : public engine::Component {
 public:
  float m_FadeSpeed = 0.075f;  // opacity lost per 1/60 s
  engine::Color m_Color{1.0f, 1.0f, 1.0f, 0.0f};
  engine::ObjectRef m_Transform;
  float m_LightIntensity = 0.0f;  // the light's authored intensity, read at creation

  void onCreate() override;
  void update() override;

  void Shoot() { ShootInternal(true); }
  void ShootLightOnly() { ShootInternal(false); }
  void SetFadeSpeed(float speed) { m_FadeSpeed = speed; }

  float FadeSpeed() const { return m_FadeSpeed; }
  void FadeSpeed(float v) { m_FadeSpeed = v; }
  bool ForceShow() const { return m_ForceShow; }
  void ForceShow(bool v) { m_ForceShow = v; }

  // What the flash shows now (for the renderer binding and tests).
  bool MeshShown() const { return meshShown_; }
  bool LightOn() const { return lightOn_; }
  float CurrentLightIntensity() const { return lightNow_; }
  bool HasLight() const { return hasLight_; }

 private:
  void ShootInternal(bool showMesh);
  void Show();
  void SetMesh(bool on);
  void SetLight(bool on, float intensity);

  bool m_ForceShow = false;
  // The flash's meshes (on this object and below) and its optional light, found at creation.
  std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
  engine::Ref<engine::Light> light_;
  bool hasLight_ = false;
  bool meshShown_ = false;
  bool lightOn_ = false;
  float lightNow_ = 0.0f;
};
