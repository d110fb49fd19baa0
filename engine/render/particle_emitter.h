#pragma once
// Particles for muzzle flashes, explosions, smoke and impact marks: a burst when played, a
// steady rate while emitting, simulated on the CPU every frame (game time) in a buffer of
// maxParticles made when the component is enabled, and drawn as soft round quads.
//
// Particles leave along the object's +Z within `spread` degrees of it (180 sends them every
// way), from a sphere of `radius` metres. Over its life a particle's size goes from startSize
// to endSize and its colour from startColor to endColor (alpha included), times `tint`.
// Billboard quads face the camera; Local quads lie in the object's XY plane, so an emitter
// whose +Z is turned along a surface normal leaves marks flat on that surface.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/math/types.h"
#include "engine/render/enabled_list.h"
#include "engine/render/material.h"
#include "engine/render/particle_buffer.h"

namespace engine {

enum class ParticleAlignment : uint8_t { Billboard, Local };

template <>
std::span<const char* const> enumNames<ParticleAlignment>();

class ParticleEmitter : public Component {
 public:
  bool playOnAwake = true;   // play when enabled
  bool loop = false;         // emit at `rate` until stopped, instead of for `duration`
  float duration = 1.0f;     // seconds of emission at `rate` after play (without loop)
  int burstCount = 0;        // particles at once at each play
  float rate = 0.0f;         // particles per second while emitting
  int maxParticles = 64;     // capacity; a change applies at the next enable
  float lifetime = 1.0f;     // seconds
  float lifetimeVariation = 0.0f;  // fraction, each particle's lifetime is ±this much
  float speed = 1.0f;        // metres per second
  float speedVariation = 0.0f;
  float spread = 15.0f;      // degrees from +Z
  float radius = 0.0f;       // metres
  float startSize = 0.5f;    // metres across
  float endSize = 0.5f;
  float sizeVariation = 0.0f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  Color tint{1, 1, 1, 1};    // "_TintColor"
  float gravity = 0.0f;      // m/s² downward (negative rises, for smoke)
  float drag = 0.0f;         // fraction of velocity lost per second
  float softness = 0.6f;     // 0 a hard disc, 1 a soft puff
  BlendMode blend = BlendMode::Alpha;  // Opaque draws as Alpha
  bool worldSpace = true;    // false: particles move with the object (a muzzle flash)
  ParticleAlignment alignment = ParticleAlignment::Billboard;

  static const std::vector<ParticleEmitter*>& enabledEmitters() { return EnabledList<ParticleEmitter>::items(); }

  // Starts emitting: a burst now, then `rate` for `duration` (or until stop, with loop).
  void play();
  // Stops emitting; live particles finish their lives.
  void stop();
  // Removes every live particle.
  void clear() { buffer_.clear(); }
  // Emits this many particles now, whether playing or not.
  void emit(int count);

  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool isAlive() const { return emitting_ || buffer_.size() > 0; }
  int particleCount() const { return buffer_.size(); }
  std::span<const Particle> particles() const { return buffer_.particles(); }

  // Advances emission and every particle by dt seconds (update calls it with the frame time).
  void simulate(float dt);

  // "_TintColor" (and "_Color" for startColor); other names are kept, not drawn.
  void setColor(std::string_view name, const Color& c) { colors().set(name, c); }
  Color getColor(std::string_view name) const { return colors().get(name); }

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  MaterialColors colors() const {
    auto* self = const_cast<ParticleEmitter*>(this);
    return MaterialColors{&self->startColor, &self->tint, nullptr, &self->otherColors_};
  }
  float random01();
  float vary(float value, float variation);

  ParticleBuffer buffer_;
  ColorProperties otherColors_;
  ListIndex listIndex_;
  bool emitting_ = false;
  float emitTimeLeft_ = 0.0f;
  float emitCarry_ = 0.0f;  // fraction of a particle owed to the next frame
  uint32_t rng_ = 0;
};

}  // namespace engine
