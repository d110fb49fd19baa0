// The guns and the tank's cannon: shots, reloads, raising ("ready") and the switch, all mono.
// Shots differ by how bright the crack is, how long the body rings and how deep the thump
// goes; the bow twangs and the rocket whooshes. Reloads are sequences of mechanical clicks,
// knocks and slides.
#include <cmath>

#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"
#include "game/audio/game_clips.h"
#include "game/audio/sound_parts.h"

using engine::AudioClip;
using engine::SynthBuffer;
using sound_parts::Shot;

namespace {

using sound_parts::finish;

// Lays one layered shot at time zero, drives it through saturation and optionally adds an echo.
// With the default delay of 0 the echo step is skipped, as for the machine gun, HMG and MP5.
AudioClip gunshot(std::string_view name, float seconds, const Shot& s, float echoDelay = 0.0f,
                  float echoFeedback = 0.0f) {
  SynthBuffer b(seconds);
  sound_parts::shot(b, 0.0f, s);
  b.saturate(2.5f);  // the body and tail come up under the crack
  // Echoing after saturation makes the repeats copies of the already shaped shot; the other way
  // round, they would push the saturator harder and change the tone.
  if (echoDelay > 0.0f) b.echo(echoDelay, echoFeedback);
  return finish(std::move(b), name);
}

// crackHz crackTau bodyLP bodyTau thumpHz thumpTau thumpLevel tailLP tailTau seed
AudioClip firePistol(std::string_view n) {
  // The braces fill Shot by position, in the order listed above: the crack is 3500 with a decay of
  // 0.006, the thump is 180 at level 0.7, and 11 is the seed. Swapping two numbers still compiles
  // but changes the sound.
  return gunshot(n, 0.45f, {3500, 0.006f, 5000, 0.035f, 180, 0.03f, 0.7f, 2000, 0.10f, 11}, 0.09f, 0.2f);
}
AudioClip fireMachineGun(std::string_view n) {
  return gunshot(n, 0.3f, {3000, 0.005f, 4000, 0.03f, 130, 0.035f, 0.8f, 1800, 0.05f, 12});
}
AudioClip fireShotgun(std::string_view n) {
  return gunshot(n, 0.85f, {2000, 0.01f, 2500, 0.09f, 80, 0.08f, 1.0f, 1200, 0.22f, 13}, 0.13f, 0.3f);
}
AudioClip fireHmg(std::string_view n) {
  return gunshot(n, 0.5f, {1800, 0.008f, 2200, 0.06f, 60, 0.07f, 1.3f, 900, 0.14f, 14});
}
AudioClip fireMp5(std::string_view n) {
  return gunshot(n, 0.22f, {5000, 0.004f, 7000, 0.018f, 240, 0.02f, 0.35f, 3000, 0.035f, 15});
}
AudioClip fireSniper(std::string_view n) {
  // The 1.3 s length leaves room for several echoes spaced 0.25 s apart; shortening the clip would
  // cut them off.
  return gunshot(n, 1.3f, {6000, 0.003f, 6000, 0.04f, 100, 0.05f, 0.9f, 1500, 0.4f, 16}, 0.25f, 0.35f);
}
// The soldiers' rifles: darker and further away than the player's guns.
AudioClip fireEnemyRifle(std::string_view n) {
  return gunshot(n, 0.4f, {2200, 0.005f, 2200, 0.035f, 120, 0.03f, 0.5f, 1000, 0.1f, 17}, 0.12f, 0.25f);
}
AudioClip fireTank(std::string_view n) {
  return gunshot(n, 1.8f, {1500, 0.01f, 900, 0.2f, 55, 0.25f, 1.5f, 500, 0.55f, 18}, 0.3f, 0.3f);
}

// A bow: the string's twang as it snaps forward, the limbs' thud, the arrow's hiss.
AudioClip fireBow(std::string_view n) {
  SynthBuffer b(0.7f);
  // The two strings start together at 98 and 147 Hz, a 2:3 ratio (a fifth), with the upper one at
  // less than half the level so that the lower pitch dominates.
  sound_parts::pluckString(b, 0.0f, 98.0f, 0.6f, 0.992f, 0.9f, 21);
  sound_parts::pluckString(b, 0.0f, 147.0f, 0.4f, 0.985f, 0.4f, 22);
  sound_parts::thud(b, 0.0f, 120.0f, 0.03f, 0.6f, 23);
  // The hiss starts 20 ms after the twang and sweeps down from 2500 to 900 Hz over 0.3 s.
  sound_parts::swish(b, 0.02f, 0.3f, 2500.0f, 900.0f, 0.5f, 24);
  return finish(std::move(b), n);
}

// A rocket: the launch pop, then the motor's roar rising and falling in pitch as it leaves.
AudioClip fireRocket(std::string_view n) {
  using namespace engine;
  SynthBuffer b(1.6f);
  sound_parts::thud(b, 0.0f, 90.0f, 0.06f, 0.9f, 31);
  Noise noise(32);
  Biquad band(Biquad::Kind::BandPass, 400.0f, 1.2f);
  Biquad rumble(Biquad::Kind::LowPass, 160.0f, 0.7f);
  const int frames = b.frames();
  for (int i = 0; i < frames; ++i) {
    const float x = static_cast<float>(i) / frames;
    // The centre climbs from 400 to 1800 Hz at x = 0.385 (about 0.62 s) and is back at 400 by x =
    // 0.77. The clamp holds it there: without it the sine would turn negative, and x = 1 would ask
    // for about -730 Hz. Retuning every 32 frames avoids recomputing the filter for each sample.
    if (i % 32 == 0) band.set(400.0f + 1400.0f * std::sin(3.14159265f * std::min(1.0f, x * 1.3f)), 1.2f);
    const float w = noise.white();
    // Fades in over the first 5% of the clip (80 ms), then falls as the square of the remaining
    // fraction: a quarter is left halfway through. It approaches zero at the last frame, so the
    // roar does not stop with a click.
    const float env = std::min(1.0f, x / 0.05f) * (1.0f - x) * (1.0f - x);
    b.addPanned(i, (band.process(w) * 1.6f + rumble.process(w) * 1.2f) * env);
  }
  return finish(std::move(b), n);
}

// --- handling ---------------------------------------------------------------------------------

struct Step {
  // Click and Knock go through the same generator with its flag off or on; Slide becomes a swish.
  enum Kind { Click, Knock, Slide } kind;
  float at;
  float hz;     // click pitch, or the slide's start
  float level;
  // Zero for clicks and knocks, which mechanism() plays without reading this field or the next.
  float length; // slides: seconds
  float toHz;   // slides: end pitch
};
// These constexpr makers let the tables below be compile-time constants. They share the name click
// with the generator in sound_parts, which is why mechanism() spells out the namespace.
constexpr Step click(float at, float hz, float level) { return Step{Step::Click, at, hz, level, 0, 0}; }
constexpr Step knock(float at, float hz, float level) { return Step{Step::Knock, at, hz, level, 0, 0}; }
constexpr Step slide(float at, float fromHz, float level, float seconds, float toHz) {
  return Step{Step::Slide, at, fromHz, level, seconds, toHz};
}

// Renders a table of steps into one clip. N is deduced from the array, so a table can grow without
// a separate count. Each step is placed by its own start time, not after the previous one, so
// steps may overlap and seconds must cover the last one and its ring.
template <size_t N>
AudioClip mechanism(std::string_view name, float seconds, const Step (&steps)[N], uint32_t seed) {
  SynthBuffer b(seconds);
  // The counter is raised before use, so seed 100 gives the first step 101. Callers space their
  // seeds ten apart, which keeps tables of up to ten steps from sharing one. Inserting a step
  // shifts the seeds of those after it.
  uint32_t s = seed;
  for (const Step& st : steps) {
    switch (st.kind) {
      case Step::Click: sound_parts::click(b, st.at, st.hz, st.level, false, ++s); break;
      case Step::Knock: sound_parts::click(b, st.at, st.hz, st.level, true, ++s); break;
      // The generator wants length and both pitches before the level, unlike the field order of
      // Step.
      case Step::Slide: sound_parts::swish(b, st.at, st.length, st.hz, st.toHz, st.level, ++s); break;
    }
  }
  return finish(std::move(b), name, 0.8f);
}

AudioClip reloadPistol(std::string_view n) {
  // The second slide runs from 0.75 to 0.85 s and rises into the click that lands exactly at its
  // end. The last knock at 1.0 s leaves 0.3 s to ring out.
  static constexpr Step k[] = {click(0.0f, 2500, 0.6f), slide(0.1f, 1200, 0.3f, 0.2f, 700),
                               knock(0.55f, 1800, 1.0f), slide(0.75f, 2500, 0.3f, 0.1f, 3500),
                               click(0.85f, 3000, 0.8f), knock(1.0f, 2200, 0.9f)};
  return mechanism(n, 1.3f, k, 100);
}
AudioClip reloadMachineGun(std::string_view n) {
  static constexpr Step k[] = {click(0.0f, 2000, 0.7f), slide(0.15f, 900, 0.35f, 0.25f, 600),
                               knock(0.5f, 1600, 1.0f), click(0.9f, 2600, 0.8f),
                               knock(1.05f, 2000, 1.0f)};
  return mechanism(n, 1.4f, k, 110);
}
AudioClip reloadShotgun(std::string_view n) {
  // Three clicks 0.3 s apart differ slightly in pitch (3000, 3100, 2900) so they do not sound like
  // one sample repeated. The slide ends at 0.97 s, just after the first knock cuts in at 0.95.
  static constexpr Step k[] = {click(0.0f, 3000, 0.5f), click(0.3f, 3100, 0.5f),
                               click(0.6f, 2900, 0.5f), slide(0.85f, 700, 0.6f, 0.12f, 1100),
                               knock(0.95f, 1400, 1.0f), knock(1.12f, 1800, 1.0f)};
  return mechanism(n, 1.4f, k, 120);
}
AudioClip reloadHmg(std::string_view n) {
  // The four quiet clicks from 0.3 to 0.48 s are 60 ms apart, close enough to be heard as one
  // rattle.
  static constexpr Step k[] = {knock(0.0f, 1200, 0.9f), click(0.3f, 4000, 0.3f),
                               click(0.36f, 4200, 0.3f), click(0.42f, 3900, 0.3f),
                               click(0.48f, 4100, 0.3f), knock(0.8f, 900, 1.0f),
                               slide(1.05f, 600, 0.5f, 0.15f, 1000), knock(1.25f, 1500, 0.9f)};
  return mechanism(n, 1.6f, k, 130);
}
AudioClip reloadMp5(std::string_view n) {
  static constexpr Step k[] = {click(0.0f, 2800, 0.7f), knock(0.45f, 2200, 0.9f),
                               slide(0.7f, 1800, 0.3f, 0.08f, 2600), knock(0.8f, 3200, 1.0f)};
  return mechanism(n, 1.1f, k, 140);
}
AudioClip reloadRocket(std::string_view n) {
  static constexpr Step k[] = {knock(0.0f, 600, 1.0f), slide(0.25f, 400, 0.6f, 0.45f, 300),
                               knock(0.8f, 700, 0.9f), click(0.95f, 1500, 0.8f)};
  return mechanism(n, 1.3f, k, 150);
}
AudioClip reloadSniper(std::string_view n) {
  // Two slides mirror each other: 2000 down to 1400 Hz ending just before the knock at 0.18 s,
  // then 1400 back up to 2000 Hz ending on the knock at 0.82 s.
  static constexpr Step k[] = {click(0.0f, 2400, 0.7f), slide(0.05f, 2000, 0.3f, 0.12f, 1400),
                               knock(0.18f, 2000, 0.8f), knock(0.5f, 1700, 1.0f),
                               slide(0.7f, 1400, 0.3f, 0.12f, 2000), knock(0.82f, 2100, 0.9f),
                               click(0.97f, 2700, 0.8f)};
  return mechanism(n, 1.25f, k, 160);
}

// Nocking an arrow: the string creaks as it is drawn, then the nock clicks onto it.
AudioClip reloadBow(std::string_view n) {
  using namespace engine;
  SynthBuffer b(1.0f);
  Oscillator creak(Waveform::Saw);
  Biquad band(Biquad::Kind::BandPass, 1200.0f, 4.0f);
  Noise noise(170);
  // The creak takes 0.65 s of the 1 s buffer, and x is a fraction of the creak, not of the clip.
  // That leaves a 70 ms gap before the click at 0.72 s.
  const int frames = framesIn(0.65f);
  for (int i = 0; i < frames; ++i) {
    const float x = static_cast<float>(i) / frames;
    const float grain = 0.5f + 0.5f * noise.unit();  // stick-slip roughness
    // Pitch rises from 70 towards 130 Hz as x goes from 0 to 1, and the grain roughens the saw
    // before the filter, so the band-pass colours both.
    const float v = band.process(creak.next(70.0f + 60.0f * x) * grain);
    // Half a sine wave swells and dies away, so the creak starts and ends near silence.
    b.addPanned(i, v * std::sin(3.14159265f * x) * 0.8f);
  }
  sound_parts::click(b, 0.72f, 3500.0f, 0.8f, false, 171);
  return finish(std::move(b), n, 0.8f);
}

// Raising a gun: a cloth rustle and the gun's own clicks.
AudioClip readyPistol(std::string_view n) {
  // The click lands 10 ms before the rustle ends at 0.15 s, which joins the two into one movement.
  static constexpr Step k[] = {slide(0.0f, 1500, 0.4f, 0.15f, 900), click(0.14f, 2800, 0.8f)};
  return mechanism(n, 0.4f, k, 200);
}
AudioClip readyMachineGun(std::string_view n) {
  static constexpr Step k[] = {slide(0.0f, 1200, 0.45f, 0.2f, 800), click(0.18f, 2200, 0.8f),
                               knock(0.3f, 1900, 0.8f)};
  return mechanism(n, 0.6f, k, 210);
}
AudioClip readyBow(std::string_view n) {
  SynthBuffer b(0.5f);
  sound_parts::swish(b, 0.0f, 0.2f, 1300.0f, 800.0f, 0.4f, 220);
  // Built by hand because Step has no string kind. At 196 Hz this is an octave above the lower
  // string in fireBow(), and it starts before the swish has ended.
  sound_parts::pluckString(b, 0.15f, 196.0f, 0.3f, 0.97f, 0.35f, 221);
  return finish(std::move(b), n, 0.7f);
}
AudioClip readyShotgun(std::string_view n) {
  // The rising slide and the two knocks reuse the pitches that end reloadShotgun(), so both clips
  // suggest the same action.
  static constexpr Step k[] = {slide(0.0f, 1000, 0.45f, 0.2f, 700),
                               slide(0.22f, 700, 0.5f, 0.1f, 1100),
                               knock(0.3f, 1400, 1.0f), knock(0.45f, 1800, 1.0f)};
  return mechanism(n, 0.75f, k, 230);
}
AudioClip readyHmg(std::string_view n) {
  static constexpr Step k[] = {slide(0.0f, 900, 0.5f, 0.25f, 600), knock(0.25f, 1100, 1.0f),
                               knock(0.45f, 1500, 0.9f)};
  return mechanism(n, 0.8f, k, 240);
}
AudioClip readyMp5(std::string_view n) {
  static constexpr Step k[] = {slide(0.0f, 1600, 0.4f, 0.12f, 1000), click(0.12f, 3200, 0.9f),
                               click(0.2f, 3600, 0.6f)};
  return mechanism(n, 0.45f, k, 250);
}
AudioClip readyRocket(std::string_view n) {
  static constexpr Step k[] = {slide(0.0f, 700, 0.6f, 0.3f, 450), knock(0.3f, 650, 1.0f)};
  return mechanism(n, 0.7f, k, 260);
}
AudioClip readySniper(std::string_view n) {
  static constexpr Step k[] = {slide(0.0f, 1300, 0.4f, 0.18f, 800), click(0.17f, 2600, 0.7f),
                               knock(0.27f, 2100, 0.8f)};
  return mechanism(n, 0.55f, k, 270);
}
AudioClip switchWeapon(std::string_view n) {
  // The falling slide lasts until 0.22 s, so the knock at 0.2 s overlaps its end.
  static constexpr Step k[] = {slide(0.0f, 2000, 0.6f, 0.22f, 700), knock(0.2f, 1300, 0.7f)};
  return mechanism(n, 0.5f, k, 280);
}

// The names are the keys the recipes are registered under, so renaming one breaks content that
// refers to it. Being constexpr, the table is ready before any static initialiser runs, whatever
// the order of the files.
constexpr GameClip kGunClips[] = {
    {"shot_pistol", firePistol},         {"shot_machine_gun", fireMachineGun},
    {"shot_bow", fireBow},               {"shot_shotgun", fireShotgun},
    {"shot_hmg", fireHmg},               {"shot_mp5", fireMp5},
    {"shot_rocket", fireRocket},         {"shot_sniper", fireSniper},
    {"shot_enemy_rifle", fireEnemyRifle}, {"tank_fire", fireTank},
    {"reload_pistol", reloadPistol},     {"reload_machine_gun", reloadMachineGun},
    {"reload_bow", reloadBow},           {"reload_shotgun", reloadShotgun},
    {"reload_hmg", reloadHmg},           {"reload_mp5", reloadMp5},
    {"reload_rocket", reloadRocket},     {"reload_sniper", reloadSniper},
    {"ready_pistol", readyPistol},       {"ready_machine_gun", readyMachineGun},
    {"ready_bow", readyBow},             {"ready_shotgun", readyShotgun},
    {"ready_hmg", readyHmg},             {"ready_mp5", readyMp5},
    {"ready_rocket", readyRocket},       {"ready_sniper", readySniper},
    {"weapon_switch", switchWeapon},
};

}  // namespace

// The span refers to static storage, so it stays valid for the whole run.
std::span<const GameClip> gunClips() { return kGunClips; }
