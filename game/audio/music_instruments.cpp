/*
 * Renders single notes and drum hits by adding samples to a buffer the caller owns. Each call
 * builds fresh oscillators, filters and envelopes, so nothing carries over between notes and calls
 * may come in any order. The buffer's span() decides how many frames are rendered, while fades are
 * measured against the note's full length. Held notes read their envelope by time; struck ones
 * step it once per frame.
 */
#include "game/audio/music_instruments.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

using namespace engine;

namespace music {

void pad(SynthBuffer& b, int frame, float hz, float held, float level, float pan) {
  const Adsr env{0.35f, 0.4f, 0.75f, 0.9f};
  // Two saws start half a cycle apart and are tuned 0.3% up and down: at 220 Hz they run at 220.66
  // and 219.34 and beat about 1.3 times a second.
  Oscillator a(Waveform::Saw, 0.0f), c(Waveform::Saw, 0.5f);
  // The cutoff follows the note at five times its pitch until 280 Hz, where the 1400 Hz cap takes
  // over and keeps high chords soft.
  Biquad low(Biquad::Kind::LowPass, std::min(1400.0f, hz * 5.0f), 0.6f);
  const Pan place = SynthBuffer::pan(pan);
  const int n = b.span(frame, framesIn(env.length(held)));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kMixRate;
    const float v = (a.next(hz * 1.003f) + c.next(hz * 0.997f)) * 0.5f;
    b.addPanned(frame + i, low.process(v) * env.at(t, held) * level, place);
  }
}

void pluck(SynthBuffer& b, int frame, float hz, float level, float pan) {
  Oscillator body(Waveform::Triangle), shine(Waveform::Sine);
  Strike bodyEnv(0.003f, 0.28f), shineEnv(0.002f, 0.1f);
  const Pan place = SynthBuffer::pan(pan);
  const int length = framesIn(1.2f);
  const int shineEnd = framesIn(0.6f);
  const int n = b.span(frame, length);
  for (int i = 0; i < n; ++i) {
    float v = body.next(hz) * bodyEnv.next();
    // The octave overtone stops after 0.6 s, six of its decay times, when it is down to about
    // 0.25% and no longer worth computing.
    if (i < shineEnd) v += shine.next(hz * 2.0f) * 0.3f * shineEnv.next();
    // The body still has over 1% of its level at 1.2 s, so the last 512 frames ramp down to avoid
    // a click; 256 frames from the end the factor is 0.5.
    const float tail = i > length - 512 ? static_cast<float>(length - i) / 512.0f : 1.0f;
    b.addPanned(frame + i, v * level * tail, place);
  }
}

void bass(SynthBuffer& b, int frame, float hz, float held, float level, float pan) {
  const Adsr env{0.005f, 0.12f, 0.8f, 0.06f};
  Oscillator round(Waveform::Sine), edge(Waveform::Saw);
  Biquad low(Biquad::Kind::LowPass, hz * 4.0f, 0.9f);
  const Pan place = SynthBuffer::pan(pan);
  const int n = b.span(frame, framesIn(env.length(held)));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kMixRate;
    const float v = round.next(hz) + low.process(edge.next(hz)) * 0.45f;
    b.addPanned(frame + i, v * env.at(t, held) * level, place);
  }
}

void lead(SynthBuffer& b, int frame, float hz, float held, float level, float pan) {
  const Adsr env{0.01f, 0.08f, 0.6f, 0.12f};
  Oscillator sq(Waveform::Square), lfo(Waveform::Sine);
  Biquad low(Biquad::Kind::LowPass, 3200.0f, 0.8f);
  const Pan place = SynthBuffer::pan(pan);
  const int vibratoStart = framesIn(0.15f);
  const int n = b.span(frame, framesIn(env.length(held)));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kMixRate;
    // The vibrato oscillator does not advance until 0.15 s have passed, so it enters from the
    // start of its cycle and short notes stay steady. The depth is 0.6%, or about 2.6 Hz at 440
    // Hz.
    const float vibrato = i > vibratoStart ? 1.0f + 0.006f * lfo.next(5.5f) : 1.0f;
    b.addPanned(frame + i, low.process(sq.next(hz * vibrato, 0.4f)) * env.at(t, held) * level, place);
  }
}

void kick(SynthBuffer& b, int frame, float level) {
  Oscillator osc(Waveform::Sine);
  Strike env(0.001f, 0.12f), pitchFall(0.0f, 0.035f);
  const int length = framesIn(0.35f);
  const int n = b.span(frame, length);
  for (int i = 0; i < n; ++i) {
    const float fade = 1.0f - static_cast<float>(i) / length;
    // Pitch drops from about 135 Hz towards 45 Hz; after 35 ms it is near 78 Hz.
    b.addPanned(frame + i, osc.next(45.0f + 90.0f * pitchFall.next()) * env.next() * fade * level);
  }
}

void snare(SynthBuffer& b, int frame, float level, uint32_t seed) {
  Noise noise(seed);
  Biquad high(Biquad::Kind::HighPass, 1200.0f, 0.7f);
  Oscillator tone(Waveform::Triangle);
  Strike noiseEnv(0.001f, 0.07f), toneEnv(0.001f, 0.04f);
  const Pan place = SynthBuffer::pan(0.1f);
  const int length = framesIn(0.3f);
  const int n = b.span(frame, length);
  for (int i = 0; i < n; ++i) {
    const float v = high.process(noise.white()) * noiseEnv.next() + tone.next(190.0f) * 0.5f * toneEnv.next();
    b.addPanned(frame + i, v * (1.0f - static_cast<float>(i) / length) * level, place);
  }
}

void hat(SynthBuffer& b, int frame, float level, bool open, uint32_t seed) {
  Noise noise(seed);
  Biquad high(Biquad::Kind::HighPass, 7000.0f, 0.8f);
  const float tau = open ? 0.12f : 0.025f;
  Strike env(0.0005f, tau);
  const Pan place = SynthBuffer::pan(-0.3f);
  // Six decay times: 0.72 s when open, 0.15 s when closed.
  const int length = framesIn(tau * 6.0f);
  const int n = b.span(frame, length);
  for (int i = 0; i < n; ++i) {
    const float fade = 1.0f - static_cast<float>(i) / length;
    b.addPanned(frame + i, high.process(noise.white()) * env.next() * fade * level, place);
  }
}

}  // namespace music
