// MenuManager: the settings — music and sound volumes, the left/right control layout and the
// graphics level.
#include <iterator>

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_scale.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/audio/sounds_manager.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/prefs_store.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"

using Prefs = PlayerPrefsManager::EnumPlayerPrefs;

namespace {

// A software-filled or slow phone GPU pays for every 3D pixel; the interface keeps the
// screen's resolution at every level.
struct GraphicsLevel {
  const char* name;
  float renderScale;
};
constexpr GraphicsLevel kGraphicsLevels[] = {{"HIGH", 1.0f}, {"MEDIUM", 0.75f}, {"LOW", 0.5f}};
constexpr int kGraphicsLevelCount = static_cast<int>(std::size(kGraphicsLevels));
const char* const kGraphicsKey = "GraphicsQuality";

// The stored level (current without one), HIGH when it names none (warned once the menu
// shows it).
int StoredGraphicsLevel(int current, bool warn) {
  int stored = current;
  prefs::ReadInt(kGraphicsKey, stored);
  if (stored >= 0 && stored < kGraphicsLevelCount) return stored;
  if (warn) {
    engine::logWarning("Settings: stored ", kGraphicsKey, " = ", stored, " names no graphics level; ",
                       kGraphicsLevels[0].name, " is used");
  }
  return 0;
}

// Applied before the window opens too: below full scale the window needs no depth buffer.
const bool kAppliedAtStart = [] {
  engine::appHooks().storeOpened.push_back(
      [] { engine::setRenderScale(kGraphicsLevels[StoredGraphicsLevel(0, false)].renderScale); });
  return true;
}();

}  // namespace

void MenuManager::InitializeGraphics() {
  m_GraphicsQuality = StoredGraphicsLevel(m_GraphicsQuality, true);
  const GraphicsLevel& level = kGraphicsLevels[m_GraphicsQuality];
  engine::setRenderScale(level.renderScale);
  if (engine::Text* t = m_TxtGraphics.get()) t->setText(level.name);
}

void MenuManager::OnBtnGraphicsClick() {
  PlayClickSound();
  m_GraphicsQuality = (m_GraphicsQuality + 1) % kGraphicsLevelCount;
  prefs::WriteInt(kGraphicsKey, m_GraphicsQuality);
  InitializeGraphics();
}

void MenuManager::InitializeSoundMusic() {
  // Without notifying: loading the stored volumes is no change to save again.
  if (engine::Slider* s = m_sldMusic.get()) s->setValueWithoutNotify(ScriptGlobal::g_MusicVolume);
  if (engine::Slider* s = m_sldSound.get()) s->setValueWithoutNotify(ScriptGlobal::g_SoundValue);
}

void MenuManager::SoundSlider() {
  engine::Slider* s = m_sldSound.get();
  if (!s) return;
  const float before = ScriptGlobal::g_SoundValue;
  ScriptGlobal::g_SoundValue = s->value();
  Save(Prefs::SoundVol);
  // A sound takes the volume (times its kind's level) when it starts; the ones playing now are
  // scaled to the new volume at once.
  SoundsManager* sounds = SoundsManager::Instance();
  if (!sounds || before <= 0.0f) return;
  const float scale = ScriptGlobal::g_SoundValue / before;
  for (const auto* source : {&sounds->m_SoundSourceWeapon, &sounds->m_SoundSourceTank, &sounds->m_SoundSourceEnemy,
                             &sounds->m_SoundSourceWeaponHandling, &sounds->m_SoundSourcePlayer,
                             &sounds->m_SoundSourceMenu, &sounds->m_SoundSourceExplosion}) {
    if (engine::AudioSource* a = source->get()) a->setVolume(a->volume() * scale);
  }
}

void MenuManager::MusicSlider() {
  engine::Slider* s = m_sldMusic.get();
  if (!s) return;
  ScriptGlobal::g_MusicVolume = s->value();
  Save(Prefs::MusicVol);
  if (SoundsManager* sounds = SoundsManager::Instance()) sounds->MusicVolumeChanging();
}

void MenuManager::TogglePressed() {
  engine::Toggle* t = m_togLeftRightControls.get();
  if (!t) return;
  PlayClickSound();
  ScriptGlobal::gToggleOn = t->isOn ? 1 : 0;
  CheckLeftRightControls();
  Save(Prefs::LeftHand);
}

void MenuManager::CheckLeftRightControls() {
  const bool left = ScriptGlobal::gToggleOn == 1;
  if (engine::SceneObject* o = m_btnLeftHand.get()) o->setActive(left);
  if (engine::SceneObject* o = m_btnRightHand.get()) o->setActive(!left);
  if (engine::Toggle* t = m_togLeftRightControls.get()) t->setIsOnWithoutNotify(left);
}
