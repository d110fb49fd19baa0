// Clips, sources, the mixer and the device, checked on the mixer's output buffer; and the
// synthesis primitives where a slip would change what is heard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mix_dynamics.h"
#include "engine/audio/wav_file.h"
#include "engine/audio/synth_buffer.h"
#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_oscillator.h"
#include "engine/content/content_library.h"
#include "engine/core/heap_stats.h"
#include "engine/core/world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

AudioClip constantClip(float value, int frames = 4000, const char* name = "constant") {
  return AudioClip(name, 1, std::vector<float>(frames, value));
}

// 0, step, 2·step, ...: the value tells the play position.
AudioClip rampClip(int frames, float step = 0.01f) {
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = i * step;
  return AudioClip("ramp", 1, std::move(s));
}

class AudioTest : public ::testing::Test {
 protected:
  // The shared mixer's output stage comes to rest after whatever an earlier test played.
  void SetUp() override { mix(4 * kMixRate); }
  AudioSource* makeSource(const AudioClip* clip, bool loop = false) {
    SceneObject* o = world.createObject("source");
    auto* s = o->addComponent<AudioSource>();
    s->setPlayOnAwake(false);
    s->setClip(clip);
    s->setLoop(loop);
    return s;
  }
  // Mixes `frames` output frames; the interleaved stereo result.
  std::vector<float> mix(int frames) {
    std::vector<float> out(frames * AudioMixer::kChannels, 99.0f);
    AudioMixer::main().mix(out.data(), frames);
    return out;
  }
  static std::vector<float> left(const std::vector<float>& stereo) {
    std::vector<float> l;
    for (size_t i = 0; i < stereo.size(); i += 2) l.push_back(stereo[i]);
    return l;
  }

  World world;
};

TEST_F(AudioTest, ASecondSoundOnOneSourceCutsTheFirstWhileTwoSourcesAdd) {
  const AudioClip first = constantClip(0.1f);
  const AudioClip second = rampClip(100);
  struct Case {
    const char* name;
    bool sameSource;
    float offset;  // what the first sound still adds under the second
  };
  for (const Case& c : {Case{"one source", true, 0.0f}, Case{"two sources", false, 0.1f}}) {
    SCOPED_TRACE(c.name);
    AudioSource* a = makeSource(&first);
    a->play();
    EXPECT_FLOAT_EQ(mix(50)[0], 0.1f);
    AudioSource* b = c.sameSource ? a : makeSource(nullptr);
    b->setClip(&second);
    b->play();
    const std::vector<float> out = left(mix(4));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.offset + 0.01f * i, 1e-6f) << "frame " << i;
    // A replay restarts from the start.
    mix(20);
    b->play();
    EXPECT_NEAR(mix(1)[0], c.offset, 1e-6f);
    world.destroy(&a->object());
    if (!c.sameSource) world.destroy(&b->object());
    world.step(0.01f);
  }
}

TEST_F(AudioTest, PitchReadsWithLinearInterpolationAndTheClipEndsOrLoops) {
  const AudioClip clip = rampClip(10);  // 0 .. 0.09
  struct Case {
    float pitch;
    bool loop;
    int skip;                     // frames mixed first
    std::vector<float> expected;  // the next frames
    bool playingAfter;
  };
  const Case cases[] = {
      {1.0f, false, 8, {0.08f, 0.09f, 0.0f, 0.0f}, false},
      {1.0f, true, 8, {0.08f, 0.09f, 0.0f, 0.01f}, true},
      {0.5f, false, 0, {0.0f, 0.005f, 0.01f, 0.015f}, true},
      {2.0f, false, 0, {0.0f, 0.02f, 0.04f, 0.06f, 0.08f, 0.0f}, false},
      {0.5f, true, 16, {0.08f, 0.085f, 0.09f, 0.045f, 0.0f}, true},  // blends over the loop point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " loop" : ""));
    AudioSource* s = makeSource(&clip, c.loop);
    s->setPitch(c.pitch);
    s->play();
    mix(c.skip);
    const std::vector<float> out = mix(static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(out[2 * i], c.expected[i], 1e-6f) << "frame " << i;
      EXPECT_FLOAT_EQ(out[2 * i + 1], out[2 * i]) << "mono feeds both channels";
    }
    EXPECT_EQ(s->isPlaying(), c.playingAfter);
    if (!c.playingAfter) {
      EXPECT_FLOAT_EQ(s->time(), 0.0f);
    }
    world.destroy(&s->object());
    world.step(0.01f);
  }
}

TEST_F(AudioTest, VolumeAppliesToWhatIsPlaying) {
  const AudioClip half = constantClip(0.5f);
  AudioSource* s = makeSource(&half, true);
  s->play();
  EXPECT_FLOAT_EQ(mix(100)[0], 0.5f);
  s->setVolume(0.5f);
  const std::vector<float> out = mix(100);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  EXPECT_NEAR(s->time(), 200.0f / kMixRate, 1e-7f) << "a volume change does not restart";

  const AudioClip stereo("stereo", 2, {0.2f, -0.4f, 0.2f, -0.4f});
  s->setVolume(1.0f);
  s->setClip(&stereo);
  s->play();
  std::vector<float> st = mix(1);
  EXPECT_FLOAT_EQ(st[0], 0.2f);
  EXPECT_FLOAT_EQ(st[1], -0.4f);
}

// --- the output stage ------------------------------------------------------------------------

float peakOf(const std::vector<float>& v, size_t from = 0) {
  float p = 0.0f;
  for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

AudioClip noiseClip(uint32_t seed, float amplitude, int frames = kMixRate) {
  std::vector<float> s(frames);
  for (float& v : s) {
    seed = seed * 1664525u + 1013904223u;
    v = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  return AudioClip("noise", 1, std::move(s));
}

AudioClip sineClip(float hz, float amplitude, int frames = kMixRate) {
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = amplitude * std::sin(kTwoPi * hz * i / kMixRate);
  return AudioClip("sine", 1, std::move(s));
}

TEST_F(AudioTest, NoSampleLeavesBeyondMinusOneDbfsWhateverPlaysAtOnce) {
  // Sixteen full-scale voices on both buses: steady, in phase, noise, a low thump, a bright tone.
  std::vector<AudioClip> clips;
  clips.push_back(constantClip(1.0f, kMixRate));
  clips.push_back(constantClip(-1.0f, kMixRate));
  for (uint32_t i = 0; i < 6; ++i) clips.push_back(noiseClip(i + 1, 1.0f));
  clips.push_back(sineClip(40.0f, 1.0f));
  clips.push_back(sineClip(3000.0f, 1.0f));
  struct Case {
    const char* name;
    std::vector<int> voices;  // indexes into clips, each on its own source
    int buffer;               // frames per mix call
  };
  const Case cases[] = {
      {"in phase", {0, 0, 0, 0, 0, 0, 0, 0}, 1024},
      {"one side then the other", {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 333},
      {"noise and tones", {2, 3, 4, 5, 6, 7, 8, 8, 9, 9, 0, 2, 3, 4, 8, 9}, 1024},
      {"one full-scale low tone", {8}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AudioSource*> sources;
    for (size_t i = 0; i < c.voices.size(); ++i) {
      AudioSource* s = makeSource(&clips[c.voices[i]]);
      s->setBus(i % 2 ? AudioBus::Music : AudioBus::Effects);
      s->setPitch(1.0f + 0.01f * static_cast<float>(i));
      s->play();
      sources.push_back(s);
    }
    for (int done = 0; done < kMixRate / 2; done += c.buffer) {
      const std::vector<float> out = mix(c.buffer);
      ASSERT_LE(peakOf(out), MixDynamics::kCeiling) << "at frame " << done;
    }
    const std::vector<float> held = mix(1024);
    EXPECT_GT(peakOf(held), 0.5f) << "limited, not silenced";
    for (AudioSource* s : sources) world.destroy(&s->object());
    world.step(0.01f);
    mix(kMixRate);  // the limiter and the ducking recover
  }
  // Off the ceiling, the soft clip bends smoothly and never passes it.
  EXPECT_FLOAT_EQ(MixDynamics::softClip(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(MixDynamics::softClip(-MixDynamics::kLimit), -MixDynamics::kLimit);
  for (float x : {0.86f, 0.9f, 1.0f, 4.0f, 1e6f}) {
    EXPECT_GT(MixDynamics::softClip(x), MixDynamics::kLimit) << x;
    EXPECT_LE(MixDynamics::softClip(x), MixDynamics::kCeiling) << x;
    EXPECT_FLOAT_EQ(MixDynamics::softClip(-x), -MixDynamics::softClip(x));
  }
}

TEST_F(AudioTest, ALoneQuietSourcePassesUnchangedOnEitherBus) {
  const AudioClip tone = sineClip(440.0f, 0.8f);  // about -1.9 dBFS: just under the limiter
  for (AudioBus bus : {AudioBus::Effects, AudioBus::Music}) {
    SCOPED_TRACE(bus == AudioBus::Music ? "music" : "effects");
    AudioSource* s = makeSource(&tone);
    s->setBus(bus);
    s->setVolume(0.9f);
    s->play();
    const std::vector<float> out = mix(20000);
    for (int i = 0; i < 20000; ++i) {
      ASSERT_EQ(out[2 * i], tone.samples()[i] * 0.9f) << "frame " << i;
      ASSERT_EQ(out[2 * i + 1], out[2 * i]);
    }
    EXPECT_EQ(AudioMixer::main().limiterGain(), 1.0f);
    world.destroy(&s->object());
    world.step(0.01f);
    mix(4 * kMixRate);  // the effects bus ducked the music: that passes
  }
}

TEST_F(AudioTest, LoudEffectsDuckTheMusicByAFewDbAndItComesBackSmoothly) {
  const AudioClip bed = constantClip(0.2f, 4 * kMixRate);
  const AudioClip gunfire = noiseClip(7, 0.6f, kMixRate / 2);  // half a second of shots
  const AudioClip click = noiseClip(9, 0.05f, kMixRate / 2);   // a quiet UI sound
  AudioSource* music = makeSource(&bed, true);
  music->setBus(AudioBus::Music);
  music->play();
  AudioSource* effect = makeSource(nullptr);
  EXPECT_FLOAT_EQ(mix(100)[0], 0.2f);

  effect->setClip(&click);
  effect->play();
  mix(kMixRate / 2);
  EXPECT_EQ(AudioMixer::main().musicDuckGain(), 1.0f) << "a quiet sound leaves the music alone";

  effect->setClip(&gunfire);
  effect->play();
  mix(kMixRate / 2);
  const float ducked = AudioMixer::main().musicDuckGain();
  const float duckedDb = 20.0f * std::log10(ducked);
  EXPECT_LT(duckedDb, -3.0f);
  EXPECT_GE(duckedDb, -MixDynamics::kDuckDepthDb - 0.01f);
  // After the shots the output is the music alone: it climbs back without a step.
  std::vector<float> after = left(mix(2 * kMixRate));
  EXPECT_NEAR(after[0], 0.2f * ducked, 0.01f);
  float biggestStep = 0.0f;
  for (size_t i = 1; i < after.size(); ++i) {
    EXPECT_GE(after[i], after[i - 1]) << "frame " << i;
    biggestStep = std::max(biggestStep, after[i] - after[i - 1]);
  }
  EXPECT_LT(biggestStep, 1e-4f) << "no audible jump";
  EXPECT_GT(after[kMixRate / 4], 0.2f * ducked + 0.015f) << "well on the way back within a quarter second";
  EXPECT_FLOAT_EQ(after.back(), 0.2f) << "fully back";
}

TEST_F(AudioTest, OnlyActiveEnabledSourcesSoundAndTemplateCopiesCarryTheSettings) {
  const AudioClip tone = constantClip(0.3f);
  AudioSource* s = makeSource(&tone, true);
  s->play();
  s->object().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(mix(10)[0], 0.0f);
  s->play();  // ignored while inactive
  EXPECT_FLOAT_EQ(mix(10)[0], 0.0f);
  s->object().setActive(true);
  EXPECT_FLOAT_EQ(mix(10)[0], 0.0f) << "playOnAwake is off";
  s->play();
  EXPECT_FLOAT_EQ(mix(10)[0], 0.3f);
  world.destroy(&s->object());
  world.step(0.01f);  // removal callbacks run at the end of the frame
  EXPECT_EQ(AudioMixer::main().sourceCount(), 0);
  EXPECT_FLOAT_EQ(mix(10)[0], 0.0f);

  SceneObject* prototype = world.createTemplateObject("beeper");
  auto* p = static_cast<AudioSource*>(world.addTemplateComponent(*prototype, *TypeRegistry::typeOf<AudioSource>()));
  p->setClip(&tone);
  p->setVolume(0.5f);
  p->setLoop(true);
  world.sealTemplate({prototype});
  EXPECT_EQ(AudioMixer::main().sourceCount(), 0) << "a template never plays";
  SceneObject* copy = world.instantiate(TemplateRef{ObjectRef(prototype)}, Vec3(0.0f), identityQuat());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->getComponent<AudioSource>()->isPlaying()) << "playOnAwake is on by default";
  EXPECT_FLOAT_EQ(mix(10)[0], 0.15f);
}

// A clip named in content is made when first needed: by a mixer on the main thread at once; a
// device's mixer holds the source at its start instead, until the library's worker has made it.
TEST_F(AudioTest, ADeferredClipIsMadeWhenNeededAndADeviceNeverWaitsForIt) {
  AudioClipLibrary library;
  std::atomic<int> builds = 0;
  library.addRecipe("late", [&builds](std::string_view name) {
    ++builds;
    return AudioClip(std::string(name), 1, std::vector<float>(3000, 0.25f));
  });
  const AudioClip* clip = library.find("late");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->ready());
  EXPECT_EQ(builds, 0) << "naming a clip makes nothing";

  AudioSource* s = makeSource(clip);
  AudioMixer::main().setMakesClips(false);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(left(mix(500))[0], 0.0f) << "silent while the clip is not made";
  EXPECT_EQ(s->time(), 0.0f) << "and held at its start";
  library.buildInBackground();
  for (int i = 0; i < 500 && !clip->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(clip->ready());
  EXPECT_FLOAT_EQ(left(mix(500))[0], 0.25f);
  EXPECT_GT(s->time(), 0.0f);
  AudioMixer::main().setMakesClips(true);

  // With the worker running, a clip named later is made too; made once whoever asks first.
  library.addRecipe("later", [&builds](std::string_view name) {
    ++builds;
    return AudioClip(std::string(name), 2, std::vector<float>(10, 0.5f));
  });
  const AudioClip* later = library.find("later");
  EXPECT_EQ(later->frames(), 5);
  EXPECT_EQ(later->channels(), 2);
  EXPECT_EQ(builds, 2);
  s->stop();
}

TEST(WavFile, WritesWhatItReadsBackAndRefusesWhatIsNotItsFormat) {
  const fs::path dir = fs::temp_directory_path() / ("redoubt-wav-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::vector<float> samples = {0.0f, 0.5f, -0.25f, 1.0f, 0.125f, -1.0f};
  WavWriter w;
  ASSERT_TRUE(w.open((dir / "a.wav").string()));
  w.write(samples.data(), 2);
  w.write(samples.data() + 4, 1);
  ASSERT_TRUE(w.close());
  WavData d;
  std::string error;
  ASSERT_TRUE(readWav((dir / "a.wav").string(), d, error)) << error;
  EXPECT_EQ(d.channels, 2);
  EXPECT_EQ(d.rate, kMixRate);
  EXPECT_EQ(d.samples, samples);

  std::ofstream(dir / "text.wav") << "not a sound";
  std::ifstream in(dir / "a.wav", std::ios::binary);
  std::string head(44, '\0');
  in.read(head.data(), 44);
  std::ofstream(dir / "cut.wav", std::ios::binary) << head.substr(0, 40) << "\xff\xff\xff\x7f";
  for (const char* bad : {"text.wav", "cut.wav", "missing.wav"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(readWav((dir / bad).string(), d, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
  EXPECT_FALSE(w.open((dir / "no/such/dir.wav").string()));
  EXPECT_FALSE(w.error().empty());
  fs::remove_all(dir);
}

TEST(AudioClipLibrary, BuildsARecipeOnceAndKeepsItsClips) {
  AudioClipLibrary library;
  int builds = 0;
  library.addRecipe("beep", [&builds](std::string_view name) {
    ++builds;
    return AudioClip("whatever", 1, {0.5f, 0.25f});
  });
  EXPECT_TRUE(library.contains("beep"));
  EXPECT_EQ(builds, 0) << "nothing is built before use";
  const AudioClip* beep = library.find("beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->name(), "beep");
  EXPECT_EQ(builds, 0) << "nor on being named";
  EXPECT_EQ(beep->frames(), 2);
  EXPECT_EQ(library.find("beep"), beep);
  EXPECT_EQ(builds, 1);
  // A clip in use is never replaced: sources may be playing it.
  EXPECT_EQ(library.add(AudioClip("beep", 1, {1.0f})), beep);
  library.addRecipe("beep", [](std::string_view) { return AudioClip("beep", 1, {1.0f}); });
  EXPECT_EQ(library.find("beep"), beep);
  EXPECT_EQ(library.find("nope"), nullptr);
}

// Scenes written to a temp content folder and loaded into their own world.
class AudioContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("redoubt-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "project.json") << R"({ "scenes": [ { "name": "S", "file": "scenes/s.json" } ] })";
    AudioClipLibrary::shared().addRecipe("test_drone", [](std::string_view n) {
      return AudioClip(std::string(n), 1, std::vector<float>(1000, 0.4f));
    });
  }
  void TearDown() override { fs::remove_all(dir); }
  bool load(World& world, ContentLibrary& content, const std::string& scene) {
    std::ofstream(dir / "scenes/s.json") << scene;
    content.loadProject();
    world.setSceneSource(&content);
    world.loadScene(0);
    return world.performPendingLoad();
  }
  fs::path dir;
};

TEST_F(AudioContentTest, ContentNamesClipsInTheLibrary) {
  World world;
  ContentLibrary content(world, dir);
  ASSERT_TRUE(load(world, content, R"({ "objects": [ { "name": "Drone", "components": [
      { "type": "AudioSource", "clip": "test_drone", "volume": 0.5, "pitch": 1, "loop": true, "playOnAwake": true } ] } ] })"));
  auto* s = world.findObject("Drone")->getComponent<AudioSource>();
  EXPECT_EQ(s->clip().name(), "test_drone");
  EXPECT_TRUE(s->isPlaying());
  std::vector<float> out(2000 * 2);
  AudioMixer::main().mix(out.data(), 2000);
  EXPECT_FLOAT_EQ(out[0], 0.2f);
  EXPECT_FLOAT_EQ(out[2 * 1500], 0.2f) << "loops";
  EXPECT_EQ(valueToString(s->type().field("clip")->get(*s)), "test_drone");
}

TEST_F(AudioContentTest, AnUnknownClipNameIsAContentError) {
  World world;
  ContentLibrary content(world, dir);
  EXPECT_FALSE(load(world, content, R"({ "objects": [ { "name": "Drone", "components": [
      { "type": "AudioSource", "clip": "no_such_clip" } ] } ] })"));
  ASSERT_FALSE(content.errors().empty());
  const ContentError& e = content.errors().front();
  EXPECT_EQ(e.objectPath, "Drone");
  EXPECT_EQ(e.field, "AudioSource.clip");
  EXPECT_NE(e.message.find("unknown audio clip \"no_such_clip\""), std::string::npos) << e.describe();
}

// SDL_AUDIODRIVER names the driver to try first; an unknown one fails like a missing sound card.
TEST(AudioDevice, OpensAndPullsBuffersThroughTheDummyDriverWhenNoDeviceOpens) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  const std::string restore = saved ? saved : "";
  for (const char* driver : {"dummy", "no_such_driver"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_AUDIODRIVER", driver, 1);
    AudioMixer mixer;
    AudioDevice device(mixer);
    ASSERT_TRUE(device.open(512));
    EXPECT_EQ(device.driver(), "dummy");
    EXPECT_GT(device.bufferFrames(), 0);
    // The dummy driver pulls in real time: a buffer arrives within a few tens of milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.framesMixed() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(mixer.framesMixed(), 0u);
    device.close();
    EXPECT_FALSE(device.isOpen());
  }
  if (saved) setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

// --- synthesis -------------------------------------------------------------------------------

TEST(Synth, SineSeriesMatchesTheSineOverTheWholeCycle) {
  for (int i = 0; i < 1000; ++i) {
    const float phase = i / 1000.0f;
    EXPECT_NEAR(sineOfPhase(phase), std::sin(kTwoPi * phase), 1e-5f) << phase;
  }
}

// The gain a filter gives a steady sine, measured after it settles.
template <class Filter>
float sineGain(Filter&& process, float hz) {
  Oscillator osc(Waveform::Sine);
  float peak = 0.0f;
  for (int i = 0; i < kMixRate / 2; ++i) {
    const float y = process(osc.next(hz));
    if (i > kMixRate / 4) peak = std::max(peak, std::fabs(y));
  }
  return peak;
}

TEST(Synth, FiltersPassAndStopTheRightBands) {
  struct Case {
    Biquad::Kind kind;
    float cutoff, probe, minGain, maxGain;
  };
  const Case cases[] = {
      {Biquad::Kind::LowPass, 1000, 100, 0.95f, 1.05f},  {Biquad::Kind::LowPass, 1000, 8000, 0.0f, 0.03f},
      {Biquad::Kind::HighPass, 1000, 100, 0.0f, 0.03f},  {Biquad::Kind::HighPass, 1000, 8000, 0.95f, 1.05f},
      {Biquad::Kind::BandPass, 1000, 1000, 0.95f, 1.05f}, {Biquad::Kind::BandPass, 1000, 100, 0.0f, 0.1f},
      {Biquad::Kind::BandPass, 1000, 8000, 0.0f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.probe << " Hz");
    Biquad f(c.kind, c.cutoff, 2.0f);
    const float g = sineGain([&](float x) { return f.process(x); }, c.probe);
    EXPECT_GE(g, c.minGain);
    EXPECT_LE(g, c.maxGain);
  }
  OnePole pole(1000.0f);
  EXPECT_LT(sineGain([&](float x) { return pole.lowPass(x); }, 10000.0f), 0.15f);
  OnePole pole2(1000.0f);
  EXPECT_LT(sineGain([&](float x) { return pole2.highPass(x); }, 50.0f), 0.1f);
}

TEST(Synth, LoopBuffersCarrySoundsAndEchoesOverTheLoopPoint) {
  SynthBuffer b(100.0f / kMixRate, 1, /*loop=*/true);
  ASSERT_EQ(b.frames(), 100);
  b.addPanned(105, 1.0f);  // a note ringing past the end
  EXPECT_FLOAT_EQ(b.at(5), 1.0f);
  // Played round and round, the echoes of every earlier turn add up: y5 = 1 + ½·y55 and
  // y55 = ½·y5.
  b.echo(50.0f / kMixRate, 0.5f);
  EXPECT_NEAR(b.at(5), 4.0f / 3.0f, 2e-3f);
  EXPECT_NEAR(b.at(55), 2.0f / 3.0f, 2e-3f);

  SynthBuffer once(100.0f / kMixRate);
  once.addPanned(105, 1.0f);
  EXPECT_FLOAT_EQ(once.peak(), 0.0f) << "a one-shot drops what falls past its end";

  // A continuous tone rendered past the loop and folded back joins its start without a jump.
  SynthBuffer drone(0.5f + 0.05f);
  Oscillator osc(Waveform::Saw);
  for (int i = 0; i < drone.frames(); ++i) drone.addPanned(i, osc.next(37.0f));
  drone.closeLoop(0.5f);
  ASSERT_EQ(drone.frames(), framesIn(0.5f));
  const float step = 2.0f * 37.0f / kMixRate;  // a saw's rise per sample
  EXPECT_NEAR(drone.at(0) - drone.at(drone.frames() - 1), step, 0.01f);
}

SampleBlock blockOf(const std::vector<float>& v) {
  SampleBlock b(v.size());
  std::copy(v.begin(), v.end(), b.begin());
  return b;
}

// Procedural clips are stored as 16-bit steps of their own peak: every sample comes back within
// half a step, loud clips past 1 are not clipped, and a silent one stays silent.
TEST(AudioClip, CompactClipsKeepEverySampleWithinHalfAStepOfTheirPeak) {
  struct Case {
    const char* name;
    int channels;
    float amplitude;
  };
  const Case cases[] = {{"mono", 1, 0.7f}, {"stereo", 2, 0.9f}, {"louder than full scale", 2, 1.6f}, {"silent", 1, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> s(2001 * c.channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = c.amplitude * std::sin(0.013f * i) * (i % 3 == 0 ? -1.0f : 1.0f);
    if (c.channels == 2) s.push_back(0.25f);  // a partial frame, dropped as by a float clip
    const AudioClip plain("plain", c.channels, s);
    const AudioClip compact = AudioClip::compact("compact", c.channels, blockOf(s));
    ASSERT_TRUE(compact.isCompact());
    EXPECT_EQ(compact.samples(), nullptr);
    EXPECT_EQ(compact.frames(), plain.frames());
    EXPECT_EQ(compact.channels(), plain.channels());
    const float halfStep = c.amplitude / 32767.0f / 2.0f;
    float peak = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(plain.frames() * plain.channels()); ++i) {
      ASSERT_NEAR(compact.sample(i), plain.sample(i), halfStep * 1.01f) << "sample " << i;
      peak = std::max(peak, std::fabs(compact.sample(i)));
    }
    EXPECT_NEAR(peak, c.amplitude, halfStep * 2.0f + 1e-6f);
  }
}

// A sample block counts as our heap, and turning it into steps gives half of it back.
TEST(AudioClip, ASampleBlockCountsItsBytesAndHalvesThemAsSteps) {
  const int64_t before = heapStats().bytes;
  {
    SampleBlock b(1000);
    EXPECT_EQ(heapStats().bytes - before, 4000);
    EXPECT_EQ(b[999], 0.0f);
    b[10] = -0.5f;
    b.truncate(600);
    EXPECT_FLOAT_EQ(b.toSteps() * 32767.0f, 0.5f);
    EXPECT_EQ(heapStats().bytes - before, 1200);
    EXPECT_EQ(b.steps()[10], -32767);
    SampleBlock moved = std::move(b);
    EXPECT_EQ(heapStats().bytes - before, 1200);
  }
  EXPECT_EQ(heapStats().bytes, before);
}

// A compact clip plays as its float original does, looped and at another pitch as well.
TEST_F(AudioTest, ACompactClipMixesAsItsFloatOriginal) {
  std::vector<float> s(2 * 3000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * std::sin(0.02f * static_cast<float>(i)) + (i % 2 ? 0.1f : -0.1f);
  const AudioClip plain("plain", 2, s);
  const AudioClip compact = AudioClip::compact("compact", 2, blockOf(s));
  std::vector<float> outs[2];
  for (int k = 0; k < 2; ++k) {
    AudioSource* src = makeSource(k == 0 ? &plain : &compact, /*loop=*/true);
    src->setPitch(1.37f);
    src->setVolume(0.8f);
    src->play();
    outs[k] = mix(5000);  // over the loop point twice
    src->stop();
    world.destroy(&src->object());
    mix(4 * kMixRate);
  }
  const float tolerance = 0.7f / 32767.0f;  // half a step on each channel's interpolated value
  for (size_t i = 0; i < outs[0].size(); ++i) ASSERT_NEAR(outs[1][i], outs[0][i], tolerance) << "sample " << i;
}

// The echo works in place (no copy of a music loop's megabytes) and gives exactly what the
// plain recurrence over a copy of the dry sound gives, passes over the loop point included.
TEST(Synth, EchoInPlaceMatchesTheRecurrenceOverADryCopy) {
  struct Case {
    const char* name;
    int channels;
    bool loop;
    int delayFrames;
    float feedback;
  };
  const Case cases[] = {{"one-shot mono", 1, false, 37, 0.5f},
                        {"one-shot stereo", 2, false, 400, -0.6f},
                        {"loop stereo, many passes", 2, true, 300, 0.9f},
                        {"loop mono, delay near the length", 1, true, 990, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SynthBuffer b(1000.0f / kMixRate, c.channels, c.loop);
    ASSERT_EQ(b.frames(), 1000);
    uint32_t seed = 5;
    for (int f = 0; f < b.frames(); ++f) {
      for (int ch = 0; ch < c.channels; ++ch) {
        seed = seed * 1664525u + 1013904223u;
        b.add(f, ch, static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
      }
    }
    // The recurrence as written out: y[i] = x[i] + feedback · y[i - delay], repeated over the
    // loop point until the wrapped echoes have died away.
    const std::ptrdiff_t n = b.frames() * c.channels, step = c.delayFrames * c.channels;
    std::vector<float> dry(static_cast<size_t>(n)), want;
    for (std::ptrdiff_t i = 0; i < n; ++i) dry[i] = b.at(static_cast<int>(i / c.channels), static_cast<int>(i % c.channels));
    want = dry;
    const int passes = c.loop ? 1 + static_cast<int>(std::ceil(std::log(1e-3) / std::log(std::fabs(c.feedback)) *
                                                                c.delayFrames / b.frames()))
                              : 1;
    for (int p = 0; p < passes; ++p) {
      for (std::ptrdiff_t i = 0; i < n; ++i) {
        std::ptrdiff_t j = i - step;
        if (j < 0) {
          if (!c.loop) continue;
          j += n;
        }
        want[i] = dry[i] + c.feedback * want[j];
      }
    }
    b.echo(static_cast<float>(c.delayFrames) / kMixRate, c.feedback);
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      ASSERT_EQ(b.at(static_cast<int>(i / c.channels), static_cast<int>(i % c.channels)), want[i]) << "sample " << i;
    }
  }
}

}  // namespace
