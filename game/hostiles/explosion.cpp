#include "game/hostiles/explosion.h"

#include "engine/core/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/sound_levels.h"
#include "game/audio/sounds_manager.h"
#include "game/core/script_global.h"

REDOUBT_COMPONENT(Explosion) {}

void PlayExplosionAndExpire(engine::Component& effect, float lifetime) {
  SoundsManager* s = SoundsManager::Instance();
  if (engine::AudioSource* source = s ? s->m_SoundSourceExplosion.get() : nullptr) {
    // One source for every explosion: the newest one is heard, from where it is.
    source->object().setPosition(effect.object().position());
    source->stop();
    // Explosions follow the sound volume like every other effect.
    source->setVolume(ScriptGlobal::g_SoundValue * kExplosionLevel);
    source->play();
  }
  effect.world().destroy(&effect.object(), lifetime);
}

void Explosion::start() { PlayExplosionAndExpire(*this, 3.0f); }
