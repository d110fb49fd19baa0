// SoundsManager: which clip plays on which source, what cuts and what overlaps, when volumes
// apply, and the lazy lookup; checked on the mixer's output. Also the shipped template.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/mix_dynamics.h"
#include "engine/audio/wav_file.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "game/audio/sound_levels.h"
#include "game/audio/sounds_manager.h"
#include "game/core/script_global.h"
#include "game/hostiles/explosion.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::kMixRate;

namespace {

// The first part gives a SoundsManager clips of constant level, so that one output sample tells
// which clips are sounding and how loud: 0.05 and 0.2 on two sources give 0.25 before the level
// factors. PlaySound and PlayMusic start clips on sources, the volumes come from ScriptGlobal, and
// mixing moves playback forward. The second part loads the shipped template, checks its lists and
// sources, and measures the loudness of a battle, once mixed in the test and once captured from
// the executable. The volumes outlive a test, so the fixture resets them before and after.
AudioClip level(const char* name, float value, int frames = kMixRate) {
  // One channel with the same value in each frame; the default of kMixRate frames lasts one second
  // at pitch 1.
  return AudioClip(name, 1, std::vector<float>(frames, value));
}

// What the fixture's weapon sounds are heard at, at full sound volume.
const float kPistol = 0.1f * SoundLevel(EnumSounds::FIRE_PISTOL, SoundFamily::Weapon);
const float kShotgun = 0.05f * SoundLevel(EnumSounds::FIRE_SHOTGUN, SoundFamily::Weapon);
const float kReload = 0.2f * SoundLevel(EnumSounds::RELOAD_PISTOL, SoundFamily::Weapon);

// A manager with its eight sources, each on a child, and clips whose level tells them apart.
class SoundsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptGlobal::ResetToStartValues();
    engine::SceneObject* root = world.createObject("Sounds");
    m = root->addComponent<SoundsManager>();
    engine::Ref<AudioSource>* refs[] = {&m->m_MusicSource,      &m->m_SoundSourceWeapon, &m->m_SoundSourceTank,
                                        &m->m_SoundSourceEnemy, &m->m_SoundSourceWeaponHandling,
                                        &m->m_SoundSourcePlayer, &m->m_SoundSourceMenu, &m->m_SoundSourceExplosion};
    for (auto* ref : refs) {
      auto* s = world.createObject("source", root)->addComponent<AudioSource>();
      s->setPlayOnAwake(false);
      *ref = s;
    }
    // FIRE_PISTOL is listed twice, with the shotgun clip second, and MENU twice below, so a search
    // that took the last entry would give the wrong clip. FIRE_BOW has no entry and the tank list
    // stays empty, which the missing-kind test uses.
    m->m_WeaponSounds = {{EnumSounds::FIRE_PISTOL, &pistol}, {EnumSounds::FIRE_SHOTGUN, &shotgun},
                         {EnumSounds::FIRE_PISTOL, &shotgun}, {EnumSounds::RELOAD_PISTOL, &reload}};
    m->m_Musics = {{EnumMusic::MENU, &menu}, {EnumMusic::GAMEPLAY, &battle}, {EnumMusic::MENU, &battle}};
  }
  void TearDown() override { ScriptGlobal::ResetToStartValues(); }

  // The left channel of the next output frame after mixing `frames` - 1 frames.
  float mixed(int frames = 1) {
    // Two interleaved channels: 100 frames make 200 floats, and index 198 is the left sample of
    // the last frame. Playback stays advanced by that many frames for the next call.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    engine::AudioMixer::main().mix(out.data(), frames);
    return out[out.size() - 2];
  }
  AudioSource& music() { return *m->m_MusicSource; }

  // The manager's lists point at these clips. Members are destroyed in reverse order, so declaring
  // the clips before the world keeps them alive until the world is gone.
  const AudioClip pistol = level("pistol", 0.1f);
  const AudioClip shotgun = level("shotgun", 0.05f);
  const AudioClip reload = level("reload", 0.2f);
  const AudioClip menu = level("menu", 0.3f, 2 * kMixRate);
  const AudioClip battle = level("battle", 0.25f, 2 * kMixRate);
  const AudioClip jingle = level("jingle", 0.4f, 100);
  engine::World world;
  SoundsManager* m = nullptr;
};

TEST_F(SoundsManagerTest, ASoundCutsTheLastOneOnItsSourceAndOverlapsOtherSources) {
  m->m_SoundSourceWeapon->setPitch(2.0f);
  m->PlaySound(EnumSounds::FIRE_PISTOL, m->m_SoundSourceWeapon, m->m_WeaponSounds);
  EXPECT_FLOAT_EQ(m->m_SoundSourceWeapon->pitch(), 1.0f);
  // The 100 frames also move the source off its start; without them a time of 0 after the second
  // shot would prove nothing.
  EXPECT_FLOAT_EQ(mixed(100), kPistol);
  m->PlaySound(EnumSounds::FIRE_PISTOL, m->m_SoundSourceWeapon, m->m_WeaponSounds);
  EXPECT_FLOAT_EQ(m->m_SoundSourceWeapon->time(), 0.0f) << "the next shot starts from its beginning";
  m->PlaySound(EnumSounds::FIRE_SHOTGUN, m->m_SoundSourceWeapon, m->m_WeaponSounds);
  EXPECT_FLOAT_EQ(mixed(), kShotgun) << "the shotgun cut the pistol";
  // The reload comes from the weapon list too but goes to the handling source, so the two levels
  // add up instead of one cutting the other.
  m->PlaySound(EnumSounds::RELOAD_PISTOL, m->m_SoundSourceWeaponHandling, m->m_WeaponSounds);
  EXPECT_FLOAT_EQ(mixed(), kShotgun + kReload) << "shot and reload overlap";
}

TEST_F(SoundsManagerTest, TheFirstEntryOfAKindPlaysAndAMissingKindPlaysNothing) {
  EXPECT_EQ(m->GetSound(EnumSounds::FIRE_PISTOL, m->m_WeaponSounds).get(), &pistol);
  EXPECT_EQ(m->GetMusic(EnumMusic::MENU).get(), &menu);
  EXPECT_FALSE(m->GetSound(EnumSounds::FIRE_BOW, m->m_WeaponSounds));
  EXPECT_FALSE(m->GetSound(EnumSounds::FIRE_PISTOL, m->m_TankSounds));
  EXPECT_FALSE(m->GetMusic(EnumMusic::FROM_PARAMETER));

  m->PlaySound(EnumSounds::FIRE_PISTOL, m->m_SoundSourceWeapon, m->m_WeaponSounds);
  EXPECT_FLOAT_EQ(mixed(), kPistol);
  m->PlaySound(EnumSounds::FIRE_BOW, m->m_SoundSourceWeapon, m->m_WeaponSounds);
  EXPECT_FLOAT_EQ(mixed(), 0.0f) << "no clip: the source goes quiet";
  EXPECT_FALSE(m->m_SoundSourceWeapon->isPlaying());

  // Missing sources are skipped without a sound.
  m->PlaySound(EnumSounds::FIRE_PISTOL, {}, m->m_WeaponSounds);
  // The Ref left in the manager now names a removed object, and both music calls have to cope with
  // that. The weapon source is already quiet, so output other than 0 would come from the music.
  world.destroy(&m->m_MusicSource->object());
  m->PlayMusic(EnumMusic::MENU);
  m->MusicVolumeChanging();
  EXPECT_FLOAT_EQ(mixed(), 0.0f);
}

// One row of the music table: first is started and left to run, second is asked for, and the
// remaining fields say what the source should hold then.
struct MusicCase {
  const char* name;
  EnumMusic first, second;
  bool passClip;          // the second call passes the jingle
  const char* clipAfter;  // "" for none
  bool restarted;         // the second call started its clip from the beginning
};

TEST_F(SoundsManagerTest, MenuMusicKeepsRunningWhileOtherMusicRestarts) {
  const MusicCase cases[] = {
      {"menu twice", EnumMusic::MENU, EnumMusic::MENU, false, "menu", false},
      {"battle twice", EnumMusic::GAMEPLAY, EnumMusic::GAMEPLAY, false, "battle", true},
      {"battle then menu", EnumMusic::GAMEPLAY, EnumMusic::MENU, false, "menu", true},
      {"menu then battle", EnumMusic::MENU, EnumMusic::GAMEPLAY, false, "battle", true},
      {"menu then a given clip", EnumMusic::MENU, EnumMusic::FROM_PARAMETER, true, "jingle", true},
      {"menu then none", EnumMusic::MENU, EnumMusic::NONE, false, "", false},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a menu tune left by the last row would keep running: "battle then menu" ends on
    // the menu clip, and the next row starts by asking for it.
    music().setClip({});
    m->PlayMusic(c.first);
    mixed(1000);
    m->PlayMusic(c.second, c.passClip ? &jingle : nullptr);
    EXPECT_EQ(music().clip().name(), c.clipAfter);
    if (*c.clipAfter == '\0') {
      EXPECT_FALSE(music().isPlaying());
      EXPECT_FLOAT_EQ(mixed(), 0.0f);
      continue;
    }
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop());
    // A clip that kept running is still 1000 frames in; one that was started again is at 0, since
    // nothing has been mixed after the second call.
    EXPECT_NEAR(music().time(), c.restarted ? 0.0f : 1000.0f / kMixRate, 1e-6f);
    EXPECT_FLOAT_EQ(mixed(), music().clip()->sample(0) * music().volume());
    // Three seconds is longer than the two-second tunes and the 100-frame jingle, so a source that
    // did not loop would have stopped.
    mixed(3 * kMixRate);
    EXPECT_TRUE(music().isPlaying()) << "music loops";
  }
}

TEST_F(SoundsManagerTest, MusicVolumeAppliesAtOnceSoundVolumeAtTheNextSound) {
  m->PlayMusic(EnumMusic::MENU);
  m->PlaySound(EnumSounds::RELOAD_PISTOL, m->m_SoundSourceWeapon, m->m_WeaponSounds);
  const float menuLevel = 0.3f * kMusicLevel;
  EXPECT_FLOAT_EQ(mixed(10), menuLevel + kReload);

  ScriptGlobal::g_MusicVolume = 0.5f;
  ScriptGlobal::g_SoundValue = 0.5f;
  EXPECT_FLOAT_EQ(mixed(10), menuLevel + kReload) << "storing the volumes changes nothing yet";
  m->MusicVolumeChanging();
  // The sources hold their own copy of the volume. MusicVolumeChanging renews the one on the music
  // source, so the tune drops to 0.15 * kMusicLevel while the reload stays at the full kReload.
  EXPECT_FLOAT_EQ(mixed(10), menuLevel / 2 + kReload)
      << "the music follows at once, the playing sound keeps its volume";
  m->PlaySound(EnumSounds::RELOAD_PISTOL, m->m_SoundSourceWeapon, m->m_WeaponSounds);
  EXPECT_FLOAT_EQ(mixed(10), menuLevel / 2 + kReload / 2) << "the next sound takes the new volume";

  // Asking for the running menu tune applies the music volume without a restart; the battle
  // tune keeps whatever volume the source has.
  const float before = music().time();
  ScriptGlobal::g_MusicVolume = 0.2f;
  m->PlayMusic(EnumMusic::MENU);
  EXPECT_FLOAT_EQ(music().volume(), 0.2f * kMusicLevel);
  // Forty frames have been mixed since the tune began, so a restart would put the time back to 0
  // and fail here. The small margin is for rounding.
  EXPECT_GT(music().time(), before - 1e-6f);
  ScriptGlobal::g_MusicVolume = 0.9f;
  m->PlayMusic(EnumMusic::GAMEPLAY);
  EXPECT_FLOAT_EQ(music().volume(), 0.2f * kMusicLevel);
}

TEST_F(SoundsManagerTest, AnExplosionPlaysAtTheSoundVolume) {
  ScriptGlobal::g_SoundValue = 0.5f;
  engine::SceneObject* blast = world.createObject("Explosion");
  blast->addComponent<Explosion>();
  world.step(1.0f / 30);
  EXPECT_FLOAT_EQ(m->m_SoundSourceExplosion->volume(), 0.5f * kExplosionLevel);
}

TEST_F(SoundsManagerTest, InstanceIsLookedUpOnceAndAgainWhenItIsGone) {
  SoundsManager::instance = {};
  EXPECT_EQ(SoundsManager::Instance(), m);
  engine::SceneObject* second = world.createObject("More sounds");
  auto* other = second->addComponent<SoundsManager>();
  m->object().setActive(false);  // a fresh lookup would find the other one now
  EXPECT_EQ(SoundsManager::Instance(), m) << "cached";
  world.destroy(&m->object());
  // Removal empties the cached Ref, so this call searches again and stores what it finds, as the
  // next check shows.
  EXPECT_EQ(SoundsManager::Instance(), other) << "the removed one counts as gone at once";
  EXPECT_EQ(SoundsManager::instance.get(), other);
  world.destroy(second);
  EXPECT_EQ(SoundsManager::Instance(), nullptr);
}

// --- the shipped template ----------------------------------------------------------------------

TEST(SoundsManagerTemplate, NamesAClipForEveryKindAndEverySoundOfAFamilyPlaysOnItsSource) {
  engine::World world;
  engine::ContentLibrary content(world, std::filesystem::path(REDOUBT_CONTENT_DIR));
  ASSERT_TRUE(content.loadProject());
  engine::TemplateRef t = content.templateRef("templates/sounds_manager.json");
  for (const auto& e : content.errors()) ADD_FAILURE() << e.describe();
  engine::SceneObject* root = world.instantiate(t, engine::Vec3(0.0f), engine::identityQuat());
  ASSERT_NE(root, nullptr);
  auto* m = root->getComponent<SoundsManager>();
  ASSERT_NE(m, nullptr);

  // The lists and sources are references into the manager, so a row reads the template's own
  // fields without copying. Weapon handling has no row because its reload sounds are in the weapon
  // list.
  struct Family {
    const char* name;
    const std::vector<SoundsContainer>& list;
    const engine::Ref<AudioSource>& source;
  };
  const Family families[] = {{"weapon", m->m_WeaponSounds, m->m_SoundSourceWeapon},
                             {"tank", m->m_TankSounds, m->m_SoundSourceTank},
                             {"enemy", m->m_EnemySounds, m->m_SoundSourceEnemy},
                             {"player", m->m_PlayerSounds, m->m_SoundSourcePlayer},
                             {"menu", m->m_MenuSounds, m->m_SoundSourceMenu}};
  std::set<int> kinds;
  std::set<std::string> namesUsed;
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(f.source.alive());
    std::set<const AudioClip*> clipsInFamily;
    for (const SoundsContainer& e : f.list) {
      SCOPED_TRACE(engine::enumNames<EnumSounds>()[static_cast<int>(e.m_Type)]);
      kinds.insert(static_cast<int>(e.m_Type));
      ASSERT_TRUE(e.m_Sound);
      // The set is new for each family, so two families may share a clip, but two entries of one
      // family may not: insert returns false for a clip already seen.
      EXPECT_TRUE(clipsInFamily.insert(e.m_Sound.get()).second) << "two kinds share a clip";
      m->PlaySound(e.m_Type, f.source, f.list);
      std::vector<float> out(4096 * 2);
      engine::AudioMixer::main().mix(out.data(), 4096);
      float peak = 0.0f;
      for (float v : out) peak = std::max(peak, std::fabs(v));
      EXPECT_GT(peak, 0.01f) << "heard";
      // Stopping here keeps the tail of this clip out of the peak measured for the next one.
      f.source->stop();
    }
  }
  // A kind used by two families, such as FIRE_MACHINE_GUN for weapon and enemy, counts once in the
  // set, so a kind missing from all the lists makes the set too small.
  EXPECT_EQ(kinds.size(), engine::enumNames<EnumSounds>().size()) << "every kind of sound has a clip";
  EXPECT_TRUE(m->GetMusic(EnumMusic::MENU));
  EXPECT_TRUE(m->GetMusic(EnumMusic::GAMEPLAY));
  EXPECT_NE(m->GetMusic(EnumMusic::MENU), m->GetMusic(EnumMusic::GAMEPLAY));
  ASSERT_TRUE(m->m_MusicSource.alive());
  ASSERT_TRUE(m->m_SoundSourceExplosion.alive());
  EXPECT_EQ(m->m_SoundSourceExplosion->clip().name(), "explosion");
  const engine::Ref<AudioSource>* sources[] = {&m->m_MusicSource,      &m->m_SoundSourceWeapon, &m->m_SoundSourceTank,
                                               &m->m_SoundSourceEnemy, &m->m_SoundSourceWeaponHandling,
                                               &m->m_SoundSourcePlayer, &m->m_SoundSourceMenu,
                                               &m->m_SoundSourceExplosion};
  std::set<AudioSource*> distinct;
  for (auto* s : sources) {
    ASSERT_TRUE(s->alive());
    EXPECT_FALSE((*s)->isPlaying()) << "nothing plays before it is asked to";
    distinct.insert(s->get());
  }
  EXPECT_EQ(distinct.size(), 8u) << "each family has its own source";
}


// --- the mix of a battle -----------------------------------------------------------------------

struct Loudness {
  float peakDb, rmsDb;
};

Loudness measure(const std::vector<float>& samples) {
  // The mean of squares goes through 10 * log10, which equals 20 * log10 of the RMS: a constant
  // 0.1 gives -20 dB for both figures. The sum is a double because a float would lose small
  // squares over a long mix. Silence gives minus infinity, which fails the lower loudness bounds
  // below.
  double sum = 0.0;
  float peak = 0.0f;
  for (float v : samples) {
    sum += static_cast<double>(v) * v;
    peak = std::max(peak, std::fabs(v));
  }
  return {20.0f * std::log10(peak), static_cast<float>(10.0 * std::log10(sum / samples.size()))};
}

const float kCeilingDb = engine::MixDynamics::kCeilingDb;

// The shipped sounds in a battle busier than any level: the player's gun firing ten times a
// second over the battle tune, soldiers firing, blasts, hits, tank shells, reloads and clicks,
// each on its family's source as the game plays them, mixed frame by frame.
TEST(SoundsManagerTemplate, ABusyBattleNeverGoesBeyondMinusOneDbfsAndSitsAtABattleLoudness) {
  ScriptGlobal::ResetToStartValues();
  engine::World world;
  engine::ContentLibrary content(world, std::filesystem::path(REDOUBT_CONTENT_DIR));
  ASSERT_TRUE(content.loadProject());
  engine::SceneObject* root = world.instantiate(content.templateRef("templates/sounds_manager.json"),
                                                engine::Vec3(0.0f), engine::identityQuat());
  ASSERT_NE(root, nullptr);
  auto* m = root->getComponent<SoundsManager>();
  // Asking for the menu tune sets the music volume on the source; the battle tune keeps the volume
  // it finds. Without the first call the battle tune would play at whatever volume the template
  // gave the source.
  m->PlayMusic(EnumMusic::MENU);
  m->PlayMusic(EnumMusic::GAMEPLAY);
  // A period counted in steps of 1/60 s, so 6 means ten times a second and 90 means once in 1.5 s.
  struct Every {
    int frames;
    std::function<void()> play;
  };
  const Every events[] = {
      {6, [&] { m->PlaySound(EnumSounds::FIRE_MACHINE_GUN, m->m_SoundSourceWeapon, m->m_WeaponSounds); }},
      {17, [&] { m->PlaySound(EnumSounds::FIRE_MACHINE_GUN, m->m_SoundSourceEnemy, m->m_EnemySounds); }},
      {90, [&] { m->m_SoundSourceExplosion->stop(); m->m_SoundSourceExplosion->play(); }},
      {47, [&] { m->PlaySound(EnumSounds::PLAYER_HIT, m->m_SoundSourcePlayer, m->m_PlayerSounds); }},
      {150, [&] { m->PlaySound(EnumSounds::TANKFIRE, m->m_SoundSourceTank, m->m_TankSounds); }},
      {240, [&] { m->PlaySound(EnumSounds::RELOAD_MACHINE_GUN, m->m_SoundSourceWeaponHandling, m->m_WeaponSounds); }},
      {200, [&] { m->PlaySound(EnumSounds::BTN_CLICK, m->m_SoundSourceMenu, m->m_MenuSounds); }},
  };
  constexpr int kFramesPerStep = kMixRate / 60;
  std::vector<float> mix(static_cast<size_t>(12 * 60 * kFramesPerStep) * 2);
  for (int frame = 0; frame < 12 * 60; ++frame) {
    for (const Every& e : events) {
      // All seven events fire together at step 3, the densest moment, and then on their own
      // periods. A period of 3 or less would never match the remainder 3.
      if (frame % e.frames == 3) e.play();
    }
    // Mixing one step at a time lets a sound begin at its own step. The offset counts floats: step
    // number times frames per step times two channels.
    engine::AudioMixer::main().mix(mix.data() + static_cast<size_t>(frame) * kFramesPerStep * 2, kFramesPerStep);
  }
  const Loudness l = measure(mix);
  std::printf("busy battle: peak %.2f dBFS, RMS %.1f dBFS\n", l.peakDb, l.rmsDb);
  EXPECT_LE(l.peakDb, kCeilingDb);
  EXPECT_GE(l.rmsDb, -20.0f);
  EXPECT_LE(l.rmsDb, -12.0f);
  m->PlayMusic(EnumMusic::NONE);
  ScriptGlobal::ResetToStartValues();
}

// The executable's own capture of a headless battle with the bot firing: a WAV of the run's
// length, under the ceiling and at a battle loudness.
TEST(SoundsManagerTemplate, AHeadlessBattleRendersItsMixToAWavFile) {
  const std::string dir = ::testing::TempDir() + "redoubt-mix-" + std::to_string(::getpid());
  const std::string wav = dir + "/battle.wav";
  std::filesystem::create_directories(dir);
  const std::string command = std::string(REDOUBT_EXE) + " --headless --bot --level 1:1 --seconds 12 --fresh" +
                              " --data-dir " + dir + " --audio-out " + wav + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  engine::WavData data;
  std::string error;
  ASSERT_TRUE(engine::readWav(wav, data, error)) << error;
  EXPECT_EQ(data.channels, 2);
  // The samples hold both channels, so half their number is the frame count; a difference of 2
  // frames from 12 s is allowed.
  EXPECT_NEAR(static_cast<double>(data.samples.size()) / 2, 12.0 * kMixRate, 2.0) << "the run's length";
  const Loudness l = measure(data.samples);
  std::printf("headless battle: peak %.2f dBFS, RMS %.1f dBFS\n", l.peakDb, l.rmsDb);
  EXPECT_LE(l.peakDb, kCeilingDb);
  EXPECT_GE(l.rmsDb, -20.0f);
  EXPECT_LE(l.rmsDb, -12.0f);
  std::filesystem::remove_all(dir);
}

}  // namespace
