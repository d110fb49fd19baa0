/*
 * Animates the alpha of an overlay image over several frames. FadeAndLoadLevel prepares the
 * overlay and starts one of two routines: FadeIn uncovers the scene, while FadeOut covers it and
 * then opens the game-over menu. Both end by hiding the overlay; no level is loaded here.
 */
#include "game/effects/level_load_fade.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/menus/menu_manager.h"

REDOUBT_COMPONENT(LevelLoadFade) {
  t.field("LevelLoadFadeobj", &LevelLoadFade::LevelLoadFadeobj);
  t.field("fadeImage", &LevelLoadFade::fadeImage);
}

void LevelLoadFade::FadeAndLoadLevel(engine::Color color, float fadeLength, bool fadeIn) {
  // One overlay, one fade: an earlier fade would hide the overlay under the new one, or show the
  // game-over panel over the level loaded since.
  stopAllRoutines();
  if (engine::SceneObject* overlay = LevelLoadFadeobj.get()) overlay->setLayer(kOverlayLayer);
  // Set before the overlay is activated, so the previous fade's colour does not show.
  if (engine::Image* image = fadeImage.get()) image->color = color;
  if (engine::SceneObject* overlay = LevelLoadFadeobj.get()) overlay->setActive(true);
  startRoutine(fadeIn ? FadeIn(fadeLength) : FadeOut(fadeLength));
}

engine::Routine LevelLoadFade::FadeIn(float fadeLength) {
  float time = 0.0f;
  // A length of zero or less skips the loop, so the division below never sees zero.
  while (time < fadeLength) {
    // The fade clock stands still for the first 0.8 seconds after a level load; until then the
    // image keeps the alpha it was given.
    if (world().time().timeSinceLevelLoad() > 0.8f) {
      time += engine::deltaTime();
      if (engine::Image* image = fadeImage.get()) image->color.a = std::clamp(1.0f - time / fadeLength, 0.0f, 1.0f);
    }
    co_await engine::nextFrame();
  }
  HideOverlay();
}

engine::Routine LevelLoadFade::FadeOut(float fadeLength) {
  if (engine::Image* image = fadeImage.get()) image->color.a = 0.0f;
  float time = 0.0f;
  while (time < fadeLength) {
    time += engine::deltaTime();
    // With a length of 2, one second gives 0.5; the clamp holds the last step, which may
    // overshoot, at 1.
    if (engine::Image* image = fadeImage.get()) image->color.a = std::clamp(time / fadeLength, 0.0f, 1.0f);
    co_await engine::nextFrame();
  }
  // The menu is selected under the full overlay, which stays for one more second.
  if (MenuManager* menu = MenuManager::instance.get()) menu->SelectMenu(EnumMenus::GameOver);
  co_await engine::waitSeconds(1.0f);
  HideOverlay();
}

void LevelLoadFade::HideOverlay() {
  if (engine::SceneObject* overlay = LevelLoadFadeobj.get()) overlay->setActive(false);
}
