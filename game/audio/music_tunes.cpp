// The two music loops, stereo: a calm menu tune (84 beats a minute, A minor, pad, arpeggio,
// bass and a plucked melody) and a driving battle tune (140 beats a minute, D minor, drums,
// eighth-note bass, pad and a square lead in its second half). Each is eight bars long, an
// exact number of frames per beat, and every note that rings past the end wraps to the start,
// so the loop point is inaudible.
#include "engine/audio/synth_oscillator.h"
#include "game/audio/game_clips.h"
#include "game/audio/music_instruments.h"

using namespace engine;

namespace {

struct Chord {
  float root;   // MIDI note of the pad's lowest tone
  float third;  // semitones above the root
  float fifth;
};

struct Note {
  float beat;   // start, in beats from the loop's start
  float midi;
  float beats;  // length
};

constexpr float kBeatsPerBar = 4.0f;
constexpr int kBars = 8;

AudioClip menuTune(std::string_view name) {
  constexpr int kBeat = kMixRate * 60 / 84;  // 31500 frames
  constexpr float kBeatSeconds = static_cast<float>(kBeat) / kMixRate;
  const Chord chords[kBars] = {{57, 3, 7}, {53, 4, 7}, {60, 4, 7}, {55, 4, 7},   // Am F C G
                               {57, 3, 7}, {53, 4, 7}, {50, 3, 7}, {52, 4, 7}};  // Am F Dm E
  const Note melody[] = {{0, 76, 2},  {2, 74, 1},  {3, 72, 1},  {4, 72, 2},  {6, 69, 2},  {8, 67, 1},
                         {9, 72, 1},  {10, 76, 2}, {12, 74, 3}, {15, 71, 1}, {16, 72, 2}, {18, 76, 1},
                         {19, 79, 1}, {20, 77, 2}, {22, 76, 1}, {23, 72, 1}, {24, 74, 2}, {26, 77, 1},
                         {27, 76, 1}, {28, 71, 3}, {31, 68, 1}};
  SynthBuffer b(kBars * kBeatsPerBar * kBeatSeconds, 2, /*loop=*/true);
  const float barSeconds = kBeatsPerBar * kBeatSeconds;
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = chords[bar];
    const int start = bar * 4 * kBeat;
    const float tones[3] = {c.root, c.root + c.third, c.root + c.fifth};
    for (int k = 0; k < 3; ++k) music::pad(b, start, noteHz(tones[k]), barSeconds - 0.3f, 0.16f, -0.4f + 0.4f * k);
    music::bass(b, start, noteHz(c.root - 12), 2.0f * kBeatSeconds - 0.1f, 0.45f, 0.0f);
    music::bass(b, start + 2 * kBeat, noteHz(c.root - 12), 2.0f * kBeatSeconds - 0.1f, 0.4f, 0.0f);
    // Arpeggio in eighths over the chord, an octave up.
    static constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      const int p = kPattern[e];
      const float tone = p == 3 ? c.root + 24 : tones[p] + 12;
      music::pluck(b, start + e * kBeat / 2, noteHz(tone), 0.16f, e % 2 ? 0.35f : -0.35f);
    }
  }
  for (const Note& n : melody) music::pluck(b, static_cast<int>(n.beat * kBeat), noteHz(n.midi), 0.3f, 0.05f);
  b.echo(kBeatSeconds * 0.75f, 0.3f);
  b.normalize(0.7f);
  return std::move(b).toClip(std::string(name));
}

AudioClip battleTune(std::string_view name) {
  constexpr int kBeat = kMixRate * 60 / 140;  // 18900 frames
  constexpr int kEighth = kBeat / 2;
  constexpr float kBeatSeconds = static_cast<float>(kBeat) / kMixRate;
  constexpr float kEighthSeconds = kBeatSeconds / 2;
  const Chord chords[kBars] = {{62, 3, 7}, {58, 4, 7}, {60, 4, 7}, {57, 4, 7},   // Dm Bb C A
                               {62, 3, 7}, {58, 4, 7}, {55, 3, 7}, {57, 4, 7}};  // Dm Bb Gm A
  // The lead's riff, one bar per chord of the second half; 0 holds the previous note.
  const float riff[4][8] = {{74, 0, 77, 81, 0, 79, 77, 76},
                            {74, 0, 77, 82, 0, 81, 77, 74},
                            {74, 0, 79, 82, 0, 81, 79, 74},
                            {76, 0, 73, 76, 0, 79, 76, 73}};
  SynthBuffer b(kBars * kBeatsPerBar * kBeatSeconds, 2, /*loop=*/true);
  uint32_t seed = 900;
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = chords[bar];
    const int start = bar * 4 * kBeat;
    for (int k = 0; k < 3; ++k) {
      const float tone = (k == 0 ? c.root : k == 1 ? c.root + c.third : c.root + c.fifth) - 12;
      music::pad(b, start, noteHz(tone), 4.0f * kBeatSeconds - 0.4f, 0.1f, -0.5f + 0.5f * k);
    }
    static constexpr float kBassSteps[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e) {
      music::bass(b, start + e * kEighth, noteHz(c.root - 24 + kBassSteps[e]), kEighthSeconds * 0.7f, 0.5f, 0.0f);
    }
    for (int beat = 0; beat < 4; ++beat) {
      const int at = start + beat * kBeat;
      music::kick(b, at, 0.9f);
      if (beat % 2 == 1) music::snare(b, at, 0.6f, ++seed);
      music::hat(b, at, 0.12f, false, ++seed);
      music::hat(b, at + kEighth, 0.2f, beat == 3, ++seed);
    }
    if (bar % 4 == 3) music::kick(b, start + 7 * kEighth, 0.7f);  // a push into the next phrase
    if (bar >= 4) {
      const float* notes = riff[bar - 4];
      for (int e = 0; e < 8; ++e) {
        if (notes[e] == 0) continue;
        const int length = e + 1 < 8 && notes[e + 1] == 0 ? 2 : 1;
        music::lead(b, start + e * kEighth, noteHz(notes[e]), kEighthSeconds * (length - 0.35f), 0.22f, 0.2f);
      }
    }
  }
  b.echo(kEighthSeconds * 3.0f, 0.2f);
  b.normalize(0.75f);
  return std::move(b).toClip(std::string(name));
}

constexpr GameClip kMusicClips[] = {{"music_menu", menuTune}, {"music_battle", battleTune}};

}  // namespace

std::span<const GameClip> musicClips() { return kMusicClips; }
