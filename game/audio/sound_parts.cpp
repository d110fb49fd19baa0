/*
 * Renders noise and tones by adding them frame by frame into a caller's SynthBuffer, then turns
 * the finished buffer into a clip. Each generator builds its own noise, filters and envelopes, so
 * no state carries over between calls and several events can overlap in one buffer. Start times in
 * seconds become frame offsets, and the count from b.span bounds each render loop. finish takes
 * the buffer by value and belongs last, because its fade and normalising act on the whole mix.
 */
#include "game/audio/sound_parts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

using namespace engine;

namespace sound_parts {

namespace {

// Frames for an event starting at `at` that lasts until its envelope falls below -60 dB.
int spanFrames(float tau) { return framesIn(tau * 7.0f); }

}  // namespace

AudioClip finish(SynthBuffer b, std::string_view name, float peak) {
  // The fade precedes normalising, so the peak is measured on what remains; otherwise a loudest
  // sample in the last 20 ms would be scaled to the peak and then faded below it. A loop skips the
  // fade, which would leave a dip at its seam.
  if (!b.isLoop()) b.fadeOut(0.02f);
  b.normalize(peak);
  return std::move(b).toClip(std::string(name));
}

void shot(SynthBuffer& b, float at, const Shot& s, float level) {
  Noise noise(s.seed);
  Biquad crackBand(Biquad::Kind::BandPass, s.crackHz, 1.2f);
  Biquad bodyLow(Biquad::Kind::LowPass, s.bodyLowPassHz, 0.8f);
  Biquad tailLow(Biquad::Kind::LowPass, s.tailLowPassHz, 0.6f);
  Oscillator thump(Waveform::Sine);
  Strike crackEnv(0.0005f, s.crackTau), bodyEnv(0.001f, s.bodyTau), thumpEnv(0.002f, s.thumpTau);
  // With tailTau at 0 the clamp keeps the time constant above zero; the loop then skips the tail
  // layer altogether.
  Strike pitchFall(0.0f, s.thumpTau * 0.8f), tailEnv(0.01f, std::max(s.tailTau, 1e-3f));
  const int start = framesIn(at);
  // The slowest layer sets the length: with a longest tau of 0.3 s, the shot spans 0.3 * 7 = 2.1
  // s.
  const float longest = std::max({s.crackTau, s.bodyTau, s.thumpTau, s.tailTau});
  const int n = b.span(start, spanFrames(longest));
  for (int i = 0; i < n; ++i) {
    // One draw per frame feeds all three filters, so crack, body and tail are bands of the same
    // burst.
    const float w = noise.white();
    float v = crackBand.process(w) * 3.0f * crackEnv.next();
    v += bodyLow.process(w) * bodyEnv.next();
    v += thump.next(s.thumpHz * (0.5f + 0.5f * pitchFall.next())) * s.thumpLevel * thumpEnv.next();
    if (s.tailTau > 0.0f) v += tailLow.process(w) * 0.5f * tailEnv.next();
    b.addPanned(start + i, v * level);
  }
}

void click(SynthBuffer& b, float at, float hz, float level, bool heavy, uint32_t seed) {
  Noise noise(seed);
  Biquad band(Biquad::Kind::BandPass, hz, 3.0f);
  Oscillator ring(Waveform::Sine);
  Oscillator knock(Waveform::Sine);
  Strike bandEnv(0.0003f, 0.004f), ringEnv(0.0005f, 0.012f), knockEnv(0.002f, 0.04f);
  const int start = framesIn(at);
  // The knock decays far more slowly (tau 0.04 s) than the ring (0.012 s), so a heavy click needs
  // the longer span.
  const int n = b.span(start, framesIn(heavy ? 0.25f : 0.08f));
  for (int i = 0; i < n; ++i) {
    float v = band.process(noise.white()) * 2.5f * bandEnv.next();
    v += ring.next(hz * 1.47f) * 0.35f * ringEnv.next();
    if (heavy) v += knock.next(hz * 0.09f + 40.0f) * 0.9f * knockEnv.next();
    b.addPanned(start + i, v * level);
  }
}

void swish(SynthBuffer& b, float at, float seconds, float fromHz, float toHz, float level, uint32_t seed) {
  Noise noise(seed);
  Biquad band(Biquad::Kind::BandPass, fromHz, 1.5f);
  const int start = framesIn(at);
  const int length = framesIn(seconds);
  const int n = b.span(start, length);
  for (int i = 0; i < n; ++i) {
    // Progress is measured against the full length, not n, so a shorter span would cut the sweep
    // off rather than squeeze it.
    const float x = static_cast<float>(i) / static_cast<float>(length);
    // The slide is geometric, equal pitch steps in equal times: 400 to 1600 Hz passes 800 at the
    // midpoint. Both frequencies must be above zero. Retuning every 32 frames spares a pow and a
    // filter update per sample.
    if (i % 32 == 0) band.set(fromHz * std::pow(toHz / fromHz, x), 1.5f);
    const float env = std::sin(3.14159265f * x);  // swells and fades
    b.addPanned(start + i, band.process(noise.white()) * env * env * level * 1.5f);
  }
}

void bell(SynthBuffer& b, float at, float hz, float tau, float level, float pan) {
  struct Partial {
    float ratio, gain, tauScale;
  };
  static constexpr Partial kPartials[] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.45f, 0.5f}, {5.4f, 0.25f, 0.3f},
                                          {8.93f, 0.12f, 0.2f}};
  const int start = framesIn(at);
  const Pan place = SynthBuffer::pan(pan);
  for (const Partial& p : kPartials) {
    const float f = hz * p.ratio;
    // Partials close to half the mix rate are dropped, since a sine above that limit would alias
    // to a wrong, lower pitch.
    if (f > 0.45f * kMixRate) continue;
    Oscillator osc(Waveform::Sine);
    Strike env(0.001f, tau * p.tauScale);
    // Each partial gets its own span: with tau 1 s the lowest runs 7 s and the highest only 1.4 s.
    const int n = b.span(start, spanFrames(tau * p.tauScale));
    for (int i = 0; i < n; ++i) b.addPanned(start + i, osc.next(f) * p.gain * level * env.next(), place);
  }
}

void grunt(SynthBuffer& b, float at, float seconds, float fromHz, float toHz, float formant1, float formant2,
           float level, uint32_t seed) {
  Noise noise(seed);
  Oscillator buzz(Waveform::Saw);
  Biquad f1(Biquad::Kind::BandPass, formant1, 6.0f);
  Biquad f2(Biquad::Kind::BandPass, formant2, 8.0f);
  const int start = framesIn(at);
  const int length = framesIn(seconds);
  const int n = b.span(start, length);
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(length);
    const float t = static_cast<float>(i) / kMixRate;
    // A straight slide plus a vibrato of 6 Hz either way, seven times a second; it uses t, so its
    // rate doesn't depend on the cry's length.
    const float pitch = fromHz + (toHz - fromHz) * x + 6.0f * std::sin(kTwoPi * 7.0f * t);
    const float src = buzz.next(pitch) + 0.15f * noise.white();  // breath
    // A 20 ms linear attack times a squared fall that reaches a quarter at the midpoint.
    const float env = std::min(1.0f, t / 0.02f) * (1.0f - x) * (1.0f - x);
    b.addPanned(start + i, (f1.process(src) * 2.0f + f2.process(src) * 1.2f) * env * level);
  }
}

void thud(SynthBuffer& b, float at, float hz, float tau, float level, uint32_t seed) {
  Noise noise(seed);
  Biquad low(Biquad::Kind::LowPass, 500.0f, 0.7f);
  Oscillator body(Waveform::Sine);
  Strike bodyEnv(0.002f, tau), noiseEnv(0.001f, tau * 0.5f), pitchFall(0.0f, tau);
  const int start = framesIn(at);
  const int n = b.span(start, spanFrames(tau));
  for (int i = 0; i < n; ++i) {
    // The pitch settles at 0.7 of its start: 100 Hz sinks towards 70.
    float v = body.next(hz * (0.7f + 0.3f * pitchFall.next())) * bodyEnv.next();
    v += low.process(noise.white()) * 0.8f * noiseEnv.next();
    b.addPanned(start + i, v * level);
  }
}

void pluckString(SynthBuffer& b, float at, float hz, float seconds, float damping, float level, uint32_t seed,
                 float pan) {
  Noise noise(seed);
  // The delay line holds one cycle, so its length sets the pitch, rounded to whole frames. At
  // least two keeps the modulo valid for very high hz.
  const int period = std::max(2, static_cast<int>(std::lround(kMixRate / hz)));
  std::vector<float> line(static_cast<size_t>(period));
  for (float& s : line) s = noise.white();
  const int start = framesIn(at);
  const int n = b.span(start, framesIn(seconds));
  const Pan place = SynthBuffer::pan(pan);
  float prev = 0.0f;
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i % period);
    const float out = line[k];
    // Averaging neighbouring samples on each pass dulls the high harmonics first, as on a real
    // string. Damping above 1 would make the low ones grow instead of decay.
    line[k] = damping * 0.5f * (out + prev);
    prev = out;
    // The last 256 frames ramp down to avoid a click. A note shorter than that starts partway down
    // the ramp: 128 frames begin at 0.5.
    const float fade = i > n - 256 ? static_cast<float>(n - i) / 256.0f : 1.0f;
    b.addPanned(start + i, out * level * fade, place);
  }
}

}  // namespace sound_parts
