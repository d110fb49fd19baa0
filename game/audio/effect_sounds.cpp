// Battle and menu effects: the tank's engine loop, the explosion, a soldier's death, the
// player being hit, the button click, the achievement jingle and the coin tick. All mono.
#include <algorithm>
#include <cmath>

#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"
#include "game/audio/game_clips.h"
#include "game/audio/sound_parts.h"

using namespace engine;

namespace {

using sound_parts::finish;

// A diesel rumble with track clatter, 2 s long and looping. The engine's firing rate (38 Hz)
// and its wobble (2.5 Hz) repeat a whole number of times per loop; the rendered overhang is
// crossfaded into the start.
AudioClip tankMoving(std::string_view n) {
  constexpr float kLoop = 2.0f;
  constexpr float kOverhang = 0.15f;
  SynthBuffer b(kLoop + kOverhang);
  Oscillator engineSaw(Waveform::Saw);
  Oscillator sub(Waveform::Sine);
  Noise noise(300);
  Biquad low(Biquad::Kind::LowPass, 260.0f, 1.1f);
  Biquad grit(Biquad::Kind::LowPass, 700.0f, 0.7f);
  const int frames = b.frames();
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kMixRate;
    const float wobble = 1.0f + 0.15f * std::sin(kTwoPi * 2.5f * t);
    float v = low.process(engineSaw.next(38.0f)) * 0.9f * wobble;
    v += sub.next(19.0f) * 0.4f;
    v += grit.process(noise.white()) * 0.35f;
    b.addPanned(i, v);
  }
  // Track links hitting the wheels, six times a second with a little irregularity.
  for (int k = 0; k * (1.0f / 6.0f) < kLoop + kOverhang; ++k) {
    const float at = k / 6.0f + 0.01f * noise.white();
    sound_parts::click(b, std::max(0.0f, at), 900.0f + 200.0f * noise.unit(), 0.25f, true, 310 + k);
  }
  b.closeLoop(kLoop);
  return finish(std::move(b), n, 0.8f);
}

// A blast: a deep falling boom, a roar that darkens as it dies, and scattered debris crackle.
AudioClip explosion(std::string_view n) {
  SynthBuffer b(2.4f);
  Noise noise(400);
  Biquad roar(Biquad::Kind::LowPass, 4000.0f, 0.8f);
  Oscillator boom(Waveform::Sine);
  const int frames = b.frames();
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kMixRate;
    if (i % 32 == 0) roar.set(150.0f + 3800.0f * expDecay(t, 0.25f), 0.8f);
    float v = roar.process(noise.white()) * 1.4f * strike(t, 0.003f, 0.5f);
    v += boom.next(25.0f + 35.0f * expDecay(t, 0.15f)) * 1.3f * strike(t, 0.004f, 0.4f);
    b.addPanned(i, v);
  }
  for (int k = 0; k < 24; ++k) {
    const float at = 0.05f + 0.9f * noise.unit() * noise.unit();  // denser early on
    sound_parts::click(b, at, 1500.0f + 2500.0f * noise.unit(), 0.3f * (1.0f - at), false, 410 + k);
  }
  b.saturate(2.0f);
  b.echo(0.21f, 0.25f);
  return finish(std::move(b), n);
}

// A soldier going down: a cry cut short, then the body hitting the ground.
AudioClip enemyDeath(std::string_view n) {
  SynthBuffer b(0.95f);
  sound_parts::grunt(b, 0.0f, 0.42f, 165.0f, 95.0f, 650.0f, 1080.0f, 1.0f, 500);
  sound_parts::thud(b, 0.4f, 70.0f, 0.08f, 0.8f, 501);
  sound_parts::thud(b, 0.52f, 85.0f, 0.05f, 0.4f, 502);
  return finish(std::move(b), n);
}

// The player taking a hit: a sharp impact and a short pained breath.
AudioClip playerHit(std::string_view n) {
  SynthBuffer b(0.5f);
  sound_parts::thud(b, 0.0f, 95.0f, 0.05f, 1.0f, 600);
  sound_parts::click(b, 0.0f, 1100.0f, 0.5f, true, 601);
  sound_parts::grunt(b, 0.04f, 0.25f, 230.0f, 170.0f, 750.0f, 1350.0f, 0.7f, 602);
  return finish(std::move(b), n);
}

// A crisp interface tick with a short tonal blip.
AudioClip buttonClick(std::string_view n) {
  SynthBuffer b(0.09f);
  Noise noise(700);
  Biquad band(Biquad::Kind::BandPass, 4000.0f, 2.0f);
  Oscillator blip(Waveform::Sine);
  for (int i = 0; i < b.frames(); ++i) {
    const float t = static_cast<float>(i) / kMixRate;
    b.addPanned(i, band.process(noise.white()) * 2.0f * strike(t, 0.0002f, 0.002f) +
                       blip.next(1800.0f) * 0.6f * strike(t, 0.001f, 0.015f));
  }
  return finish(std::move(b), n, 0.7f);
}

// A rising major arpeggio on bells ending on a held chord.
AudioClip achievement(std::string_view n) {
  SynthBuffer b(1.6f);
  const float notes[] = {72, 76, 79, 84};  // C E G C
  for (int i = 0; i < 4; ++i) sound_parts::bell(b, 0.1f * i, noteHz(notes[i]), 0.25f, 0.8f);
  for (float note : {84.0f, 88.0f, 91.0f}) sound_parts::bell(b, 0.42f, noteHz(note), 0.45f, 0.5f);
  b.echo(0.12f, 0.25f);
  return finish(std::move(b), n, 0.8f);
}

// Two quick high pings, short enough to repeat every frame of a count-up.
AudioClip coinTick(std::string_view n) {
  SynthBuffer b(0.18f);
  sound_parts::bell(b, 0.0f, noteHz(95), 0.03f, 0.7f);   // B6
  sound_parts::bell(b, 0.045f, noteHz(100), 0.04f, 0.8f);  // E7
  return finish(std::move(b), n, 0.6f);
}

constexpr GameClip kEffectClips[] = {
    {"tank_moving", tankMoving}, {"explosion", explosion},     {"enemy_death", enemyDeath},
    {"player_hit", playerHit},   {"button_click", buttonClick}, {"achievement", achievement},
    {"coin_tick", coinTick},
};

}  // namespace

std::span<const GameClip> effectClips() { return kEffectClips; }
