// The game in a real window: a battle's last frame saved by --screenshot is a real picture with
// sky above, ground below and the fire button where the HUD's layout puts it. Needs a display
// (CTest runs it under xvfb-run where that exists); skips without one.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/run_command.h"

namespace {

struct Pixel {
  int r, g, b;
};

TEST(GameFrame, BattleShowsSkyGroundAndTheFireButton) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("redoubt-frame-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path shot = dir / "battle.png";
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + REDOUBT_EXE + " --level 1:1 --seconds 3 --window 1280x720" +
                    " --screenshot " + shot.string() + " --fresh --data-dir " + dir.string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << "no screenshot";
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  // Rows of the PNG run top to bottom.
  auto at = [&](int x, int y) {
    const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  };
  Pixel sky = at(640, 200);
  Pixel ground = at(200, 470);
  Pixel fire = at(1113, 550);  // the right-hand fire button, lower right, beside its icon
  stbi_image_free(px);
  fs::remove_all(dir);

  EXPECT_GT(sky.b, sky.r) << "sky is blue-ish: " << sky.r << "," << sky.g << "," << sky.b;
  EXPECT_GT(ground.r, ground.b) << "the first battlefield's sand: " << ground.r << "," << ground.g << "," << ground.b;
  EXPECT_GT(fire.r, fire.g + 40) << "the fire button is red: " << fire.r << "," << fire.g << "," << fire.b;
  EXPECT_GT(std::abs(sky.b - ground.b) + std::abs(sky.r - ground.r), 60) << "not a single-colour image";
}

// The window says once a scene when the scene's first frame is on the screen:
// tools/perf/startup_time.sh times a tap on a level to that frame by this line. The battle's
// comes after its load, the menu's before the tap.
TEST(GameFrame, EachSceneSaysOnceWhenItsFirstFrameIsShown) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("redoubt-shown-" + std::to_string(::getpid()));
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + REDOUBT_EXE + " --window 640x360 --content " +
                          REDOUBT_CONTENT_DIR + " --script " + REDOUBT_CONTENT_DIR +
                          "/../tools/perf/tap_to_level.txt --fresh --data-dir " + dir.string() + " 2>&1";
  std::string out;
  ASSERT_EQ(testing_support::runCommand(cmd, out), 0) << out;
  fs::remove_all(dir);
  auto count = [&](const std::string& text) {
    size_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("first frame shown: "), 2u) << out;
  const size_t menu = out.find("first frame shown: MainMenu");
  const size_t load = out.find("OnSceneLoaded: GamePlay");
  const size_t battle = out.find("first frame shown: GamePlay");
  ASSERT_NE(menu, std::string::npos) << out;
  ASSERT_NE(battle, std::string::npos) << out;
  EXPECT_LT(menu, load) << out;
  EXPECT_LT(load, battle) << out;
}

}  // namespace
