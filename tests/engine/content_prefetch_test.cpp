// Content read ahead on a worker: a scene built from documents read ahead is the scene read
// from disk, its files are made one at a time (the files it places first), and a broken file
// read ahead is refused in the same words as one read at the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/content/content_prefetch.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ContentPrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("redoubt-prefetch-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    write("project.json", R"({ "scenes": [ { "name": "Menu", "file": "scenes/menu.json" },
                                            { "name": "Play", "file": "scenes/play.json" } ] })");
    write("scenes/menu.json", R"({ "objects": [ { "name": "Title" } ] })");
    // play places a crate, which places a lid; the note names a file that is not there.
    write("scenes/play.json", R"(// comments are allowed
        { "objects": [ { "name": "Yard", "children": [
          { "name": "Box", "template": "templates/crate.json", "position": [4, 0, 0] },
          { "name": "Note", "tag": "Untagged" } ] } ],
          "about": "see templates/missing.json" })");
    write("templates/crate.json", R"({ "objects": [ { "name": "Crate", "children": [
        { "name": "Lid", "template": "templates/lid.json" } ] } ] })");
    write("templates/lid.json", R"({ "objects": [ { "name": "Lid", "position": [0, 0.5, 0] } ] })");
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  // Whatever a load reads from now on is gone.
  void removeSceneFiles() {
    for (const char* f : {"scenes/menu.json", "scenes/play.json", "templates/crate.json", "templates/lid.json"}) {
      fs::remove(dir / f);
    }
  }
  static std::vector<std::string> described(const std::vector<ContentError>& errors) {
    std::vector<std::string> out;
    for (const ContentError& e : errors) out.push_back(e.describe());
    return out;
  }

  fs::path dir;
  World world;
};

TEST_F(ContentPrefetchTest, ScenesReadAheadAreMadeAFileAtATimeAndLoadWithoutTheDisk) {
  ContentLibrary content(world, dir);
  ASSERT_TRUE(content.loadProject());
  world.setSceneSource(&content);
  world.loadScene(0);
  ASSERT_TRUE(world.performPendingLoad());
  content.prefetchScenes();
  int built = 0;
  while (content.buildPrefetched(true)) {
    ++built;
    if (built == 1) removeSceneFiles();  // the reading is done once a file has been made
  }
  EXPECT_EQ(built, 3) << "the lid, the crate, the scene: one a call";
  EXPECT_FALSE(content.buildPrefetched(true)) << "nothing is left once the last is made";

  world.loadScene(1);
  ASSERT_TRUE(world.performPendingLoad()) << (content.errors().empty() ? "" : content.errors().front().describe());
  EXPECT_TRUE(content.errors().empty());
  SceneObject* box = world.findObject("Yard/Box");
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->position().x, 4.0f, 1e-6f);
  SceneObject* lid = box->find("Lid");
  ASSERT_NE(lid, nullptr) << "the crate's own placed template came with it";
  EXPECT_NEAR(lid->position().y, 0.5f, 1e-6f);
  EXPECT_NE(world.findObject("Yard/Note"), nullptr);
}

TEST_F(ContentPrefetchTest, AFileReadAheadIsRefusedInTheWordsOfOneReadAtTheLoad) {
  struct Case {
    const char* name;
    const char* playText;  // nullptr: the scene's file is not there
  };
  const Case cases[] = {
      {"not valid JSON", R"({ "objects": [ { "name": "A" } ], })"},
      {"no such file", nullptr},
      {"unknown object key", R"({ "objects": [ { "name": "A", "colour": 3 } ] })"},
      {"a template that is not there", R"({ "objects": [ { "name": "A", "template": "templates/none.json" } ] })"},
      {"a broken placed template",
       R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "template": "templates/bad.json" } ] } ] })"},
  };
  write("templates/bad.json", R"({ "objects": [ { "name": "Bad", "scale": [1, 1] } ] })");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.playText) write("scenes/play.json", c.playText);
    else fs::remove(dir / "scenes/play.json");
    std::vector<std::string> errors[2];
    std::string sceneError[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
      World w;
      ContentLibrary content(w, dir);
      LogCapture log;
      ASSERT_TRUE(content.loadProject());
      if (ahead) {
        content.prefetchScenes();
        while (content.buildPrefetched(true)) {
        }
      }
      std::vector<SceneObject*> roots;
      EXPECT_FALSE(content.sceneRoots(1, roots));
      errors[ahead] = described(content.errors());
      sceneError[ahead] = content.sceneError(1);
    }
    EXPECT_FALSE(errors[0].empty());
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_EQ(sceneError[1], sceneError[0]);
  }
}

}  // namespace
