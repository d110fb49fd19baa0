// The mixer's cost per device buffer (1024 stereo frames) with eight sources playing: seven
// game sounds (some at other pitches, so the interpolating path is measured too) and the
// looping battle music on the music bus, through the output stage (ducking, limiter, soft
// clip), which the loud sum keeps busy. Also the one-off cost of synthesising every game clip.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/audio/game_clips.h"

namespace {

void BM_MixBuffer8Sources(benchmark::State& state) {
  constexpr int kFrames = 1024;
  struct Voice {
    const char* clip;
    float pitch;
  };
  const Voice voices[] = {{"music_battle", 1.0f}, {"shot_machine_gun", 1.0f}, {"reload_pistol", 1.0f},
                          {"tank_moving", 0.9f},  {"shot_enemy_rifle", 1.1f}, {"explosion", 1.0f},
                          {"player_hit", 1.0f},   {"coin_tick", 1.25f}};
  engine::World world;
  auto& library = engine::AudioClipLibrary::shared();
  for (const Voice& v : voices) {
    engine::SceneObject* o = world.createObject(v.clip);
    auto* s = o->addComponent<engine::AudioSource>();
    s->setClip(library.find(v.clip));
    s->setPitch(v.pitch);
    s->setLoop(true);  // every voice stays busy for the whole measurement
    if (v.clip == std::string_view("music_battle")) s->setBus(engine::AudioBus::Music);
    s->play();
  }
  std::vector<float> out(kFrames * engine::AudioMixer::kChannels);
  auto& mixer = engine::AudioMixer::main();
  for (auto _ : state) {
    mixer.mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["sources"] = mixer.sourceCount();
}
BENCHMARK(BM_MixBuffer8Sources)->Unit(benchmark::kMicrosecond);

// Every clip the game names, built from its recipe (what start-up pays at most).
void BM_SynthesiseAllGameClips(benchmark::State& state) {
  for (auto _ : state) {
    size_t frames = 0;
    for (const GameClip& c : gameClips()) frames += static_cast<size_t>(c.build(c.name).frames());
    benchmark::DoNotOptimize(frames);
  }
  state.counters["clips"] = static_cast<double>(gameClips().size());
}
BENCHMARK(BM_SynthesiseAllGameClips)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
