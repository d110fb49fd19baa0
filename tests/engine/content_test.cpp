// Content files: scenes and templates read into the world, references, scene loads and the
// errors a broken file gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/frame_stats.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_call.h"

#include <sys/stat.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Shared log of the Holder callbacks in the order they ran. SetUp empties it, and a test may clear
// it again to look at one load only.
std::vector<std::string> gOrder;

// Element type for a list of nested objects. The names given in reflect are the JSON keys, and
// they also end the error paths, as in Holder.records[1].count.
struct Record {
  int count = 0;
  std::string label;
  static void reflect(RecordBuilder<Record>& b) {
    b.field("count", &Record::count).field("label", &Record::label);
  }
};

// The values are 0 and 1, and the name table in enumNames must keep the same order.
enum class Mood { Calm, Angry };

// Test component with a field for each kind of content value the tests read: object, template and
// component references, lists, an enum, a number and UI calls. It also writes its creation, scene
// notices and start to gOrder.
class Holder : public Component {
 public:
  ObjectRef target;
  TemplateRef spawn;
  std::vector<Record> records;
  std::vector<ObjectRef> points;
  // Written in JSON as an object path like target, but the object found there must carry a Holder,
  // or the file is refused.
  Ref<Holder> peer;
  Mood mood = Mood::Calm;
  float speed = 1.0f;
  std::vector<UiCall> calls;

  // Content reaches this by the text "Holder.SetMood", with the argument converted to Mood before
  // the call.
  void SetMood(Mood m) { mood = m; }

  void onCreate() override {
    gOrder.push_back("create " + object().name());
    // Subscribing during creation means a new object hears of the very load that made it, while an
    // object kept across loads hears of later ones as well.
    world().onSceneLoaded(*this, [this](const SceneInfo& s, LoadMode) {
      gOrder.push_back("loaded " + s.name + " seen by " + object().name());
    });
  }
  void start() override { gOrder.push_back("start " + object().name()); }
};

}  // namespace

// A specialization must be declared in a namespace that encloses the template, so the unnamed
// namespace is closed around it. It also has to come before the registration below, which uses
// Mood as a field type.
template <>
std::span<const char* const> engine::enumNames<Mood>() {
  // Static storage keeps the returned span valid after the call. A name's index is its enum value,
  // so "Angry" stands for 1.
  static constexpr const char* kNames[] = {"Calm", "Angry"};
  return kNames;
}

namespace {

// These strings are the keys a content file uses, and a key that is not listed is reported as an
// unknown field.
REDOUBT_COMPONENT(Holder) {
  t.field("target", &Holder::target);
  t.field("spawn", &Holder::spawn);
  t.field("records", &Holder::records);
  t.field("points", &Holder::points);
  t.field("peer", &Holder::peer);
  t.field("mood", &Holder::mood);
  t.field("speed", &Holder::speed);
  t.field("calls", &Holder::calls);
  t.method("SetMood", &Holder::SetMood);
  // Looks at the filled component as a whole: an empty list passes, one point is reported, two or
  // more pass. The name passed to report comes out as "Holder.points" in the error.
  t.check([](const Holder& h, const CheckReporter& report) {
    if (h.points.size() == 1) report("points", "needs none or at least 2");
  });
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gOrder.clear();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("redoubt-content-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same name may have left, so that no old file can
    // satisfy a reference.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    // The order gives the build indices, Menu 0 and Play 1. The scene files themselves are left to
    // each test, which writes just those it needs.
    write("project.json", R"({ "scenes": [ { "name": "Menu", "file": "scenes/menu.json" },
                                            { "name": "Play", "file": "scenes/play.json" } ],
                               "layers": { "Enemy": 8 } })");
    // The target path starts at the template's own root name. Copies have to point it at their own
    // Lid, whatever the copy is called.
    write("templates/crate.json", R"({ "objects": [ { "name": "Crate", "tag": "Flesh",
        "components": [ { "type": "Holder", "target": "Crate/Lid", "speed": 2.5 } ],
        "children": [ { "name": "Lid", "position": [0, 0.5, 0] } ] } ] })");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // reads it. The folder must already exist.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

  fs::path dir;
  World world;
};

TEST_F(ContentTest, SceneLoadKeepsSurvivorsAndNotifiesAfterCreationBeforeTheFirstFrame) {
  write("scenes/menu.json", R"({ "objects": [
      { "name": "Root", "components": [ { "type": "Holder" } ] },
      { "name": "Temporary", "components": [ { "type": "Holder" } ] } ] })");
  write("scenes/play.json", R"(// comments are allowed
      { "objects": [ { "name": "Level", "layer": "Enemy",
        "components": [ { "type": "Holder", "target": "Level/A", "spawn": "templates/crate.json",
                          "mood": "Angry", "records": [ { "count": 3, "label": "x" } ],
                          "points": [ "Level/A", "Level/B" ] } ],
        "children": [ { "name": "A" }, { "name": "B", "active": false } ] } ] })");
  ContentLibrary content(world, dir);
  ASSERT_TRUE(content.loadProject());
  world.setSceneSource(&content);
  world.loadScene(0);
  // Carries out the requested load at once instead of waiting for the end of a step.
  ASSERT_TRUE(world.performPendingLoad());
  SceneObject* root = world.findObject("Root");
  ASSERT_NE(root, nullptr);
  world.keepAcrossLoads(root);
  // Lets the first scene's start callbacks run now, so that after the clear the log holds only
  // what the second load causes.
  world.step(0.02f);
  gOrder.clear();

  world.loadScene(content.sceneIndex("Play"));
  world.step(0.02f);  // the load happens at the end of this frame
  // Root subscribed during the first load and so is told before Level. No "start Level" appears
  // yet, because the load came at the end of this step; the next step runs it.
  EXPECT_EQ(gOrder, (std::vector<std::string>{"create Level", "loaded Play seen by Root", "loaded Play seen by Level"}));
  EXPECT_EQ(world.activeScene().buildIndex, 1);
  EXPECT_EQ(world.activeScene().name, "Play");
  EXPECT_NE(world.findObject("Root"), nullptr) << "kept across the load";
  EXPECT_EQ(world.findObject("Temporary"), nullptr);
  world.step(0.02f);
  EXPECT_EQ(gOrder.back(), "start Level");

  SceneObject* level = world.findObject("Level");
  auto* h = level->getComponent<Holder>();
  EXPECT_EQ(level->layer(), 8);
  EXPECT_EQ(h->target.get(), level->child(0)) << "a reference into the scene points at the copy";
  EXPECT_EQ(h->mood, Mood::Angry);
  ASSERT_EQ(h->records.size(), 1u);
  EXPECT_EQ(h->records[0].count, 3);
  ASSERT_EQ(h->points.size(), 2u);
  // B is inactive in the file, and a path still finds it.
  EXPECT_EQ(h->points[1].get(), level->child(1));

  SceneObject* crate = world.instantiate(h->spawn, Vec3(0, 0, 5), identityQuat());
  ASSERT_NE(crate, nullptr);
  // The instance's reference leads to its own child, not to the template's.
  EXPECT_EQ(crate->getComponent<Holder>()->target.get(), crate->child(0));
  EXPECT_FLOAT_EQ(crate->getComponent<Holder>()->speed, 2.5f);
  EXPECT_TRUE(crate->compareTag("Flesh"));
  // The crate stands at height 0 and the lid 0.5 above it.
  EXPECT_NEAR(crate->child(0)->position().y, 0.5f, 1e-6f);
}

TEST_F(ContentTest, TemplatePlacedInAFileIsCopiedWithItsReferencesAndReachableByPath) {
  // Box places the crate template under a new name and position, so the lid is reached as
  // Yard/Box/Lid although the template calls its root Crate.
  write("scenes/menu.json", R"({ "objects": [
      { "name": "Yard", "children": [
        { "name": "Box", "template": "templates/crate.json", "position": [4, 0, 0] } ] },
      { "name": "Watcher", "components": [ { "type": "Holder", "target": "Yard/Box/Lid" } ] } ] })");
  ContentLibrary content(world, dir);
  ASSERT_TRUE(content.loadProject());
  world.setSceneSource(&content);
  world.loadScene(0);
  ASSERT_TRUE(world.performPendingLoad()) << (content.errors().empty() ? "" : content.errors().front().describe());
  SceneObject* box = world.findObject("Yard/Box");
  ASSERT_NE(box, nullptr);
  SceneObject* lid = box->find("Lid");
  auto* inner = box->getComponent<Holder>();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->target.get(), lid) << "the template's own reference points into this copy";
  EXPECT_FLOAT_EQ(inner->speed, 2.5f);
  EXPECT_TRUE(box->compareTag("Flesh"));
  // The lid's own x is 0; the 4 comes from the position given to Box.
  EXPECT_NEAR(lid->position().x, 4.0f, 1e-6f);
  // A reference from outside the template can reach into the placed copy.
  EXPECT_EQ(world.findObject("Watcher")->getComponent<Holder>()->target.get(), lid);
}

// One broken file and the error it must give. Path and field have to match exactly, while
// messagePart may be any part of the message.
struct BrokenCase {
  const char* text;
  const char* objectPath;
  const char* field;
  const char* messagePart;
};

TEST_F(ContentTest, ErrorsNameFileObjectAndFieldAndTheSceneDoesNotStart) {
  // Invalid JSON has neither object nor field, so both are empty. A child whose name cannot be
  // read is given as "A/", the parent's path with an empty last part. The numeric cases sit past
  // the limits of their types: 3000000000 is above the int maximum of 2147483647, and 1e39 is
  // above the float maximum of about 3.4e38.
  const BrokenCase cases[] = {
      {R"({ "objects": [ { "name": "A", "children": [ { "name": "B",
           "components": [ { "type": "Holder", "speed": "fast" } ] } ] } ] })",
       "A/B", "Holder.speed", "expected a number"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "target": "A/Nope" } ] } ] })", "A",
       "Holder.target", "no object at path"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "sped": 1 } ] } ] })", "A", "Holder.sped",
       "unknown field"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holdr" } ] } ] })", "A", "components",
       "unknown component type"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder",
           "records": [ { "count": 1 }, { "count": 1.5 } ] } ] } ] })",
       "A", "Holder.records[1].count", "expected an integer"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "mood": "Sad" } ] } ] })", "A",
       "Holder.mood", "unknown value"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "points": "A" } ] } ] })", "A",
       "Holder.points", "expected a list, found the text \"A\""},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "records": [ 4 ] } ] } ] })", "A",
       "Holder.records[0]", "expected an object, found the number 4"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "records": [ { "cnt": 1 } ] } ] } ] })",
       "A", "Holder.records[0].cnt", "unknown field"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "peer": "A/B" } ],
                           "children": [ { "name": "B" } ] } ] })",
       "A", "Holder.peer", "object A/B has no component of the field's type"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "spawn": "templates/none.json" } ] } ] })",
       "A", "Holder.spawn", "cannot be used"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "points": [ "A" ] } ] } ] })", "A",
       "Holder.points", "at least 2"},
      {R"({ "objects": [ { "name": "A", "layer": "Sky" } ] })", "A", "layer", "layer name"},
      {R"({ "objects": [ { "name": "A", "position": [1, 2] } ] })", "A", "position", "list of 3"},
      {R"({ "objects": [ { "name": "A" } ], })", "", "", "not valid JSON"},
      {R"({ "objects": [ { "name": "A", "children": [ { "name": 5 } ] } ] })", "A/", "name", "expected a text"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "mood": 99999 } ] } ] })", "A",
       "Holder.mood", "not one of the names"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder", "speed": 1e39 } ] } ] })", "A",
       "Holder.speed", "not a finite float"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder",
           "records": [ { "count": 3000000000 } ] } ] } ] })",
       "A", "Holder.records[0].count", "outside"},
      {R"({ "objects": [ { "name": "A/B" } ] })", "A/B", "name", "cannot hold"},
      {R"({ "objects": [ { "name": "A", "children": [ { "name": "B" }, { "name": "B" } ] } ] })", "A/B", "name",
       "same name"},
      {R"({ "objects": [ { "name": "A" }, { "name": "A" } ] })", "A", "name", "same name"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder",
           "calls": [ { "target": "A", "method": "Holder.SetMood", "arg": "99999" } ] } ] } ] })",
       "A", "Holder.calls[0]", "cannot take"},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder",
           "calls": [ { "target": "A", "method": "Holder.Fly" } ] } ] } ] })",
       "A", "Holder.calls[0]", "no method"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    // A new world and library for each case, so errors and objects of one case cannot make the
    // next one pass.
    World w;
    write("scenes/menu.json", c.text);
    ContentLibrary content(w, dir);
    // Has to exist before the load, since the log is checked for the file name afterwards.
    LogCapture log;
    ASSERT_TRUE(content.loadProject());
    w.setSceneSource(&content);
    w.loadScene(0);
    EXPECT_FALSE(w.performPendingLoad());
    // A refused scene leaves nothing behind, not even the objects that were read without error.
    EXPECT_TRUE(w.roots().empty());
    bool found = false;
    for (const ContentError& e : content.errors()) {
      // One broken file may give several errors, so it is enough that one of them matches in all
      // four parts.
      if (e.file == "scenes/menu.json" && e.objectPath == c.objectPath && e.field == c.field &&
          e.message.find(c.messagePart) != std::string::npos) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << (content.errors().empty() ? "no error" : content.errors().front().describe());
    EXPECT_TRUE(log.contains("scenes/menu.json")) << "the error reaches the log";
  }
}

TEST_F(ContentTest, ARefusedLoadIsReportedWithItsFirstErrorAndTheRunningSceneStays) {
  write("scenes/menu.json", R"({ "objects": [ { "name": "Menu", "components": [ { "type": "Holder" } ] } ] })");
  write("scenes/play.json", R"({ "objects": [ { "name": "Field", "children": [
      { "name": "Gun", "components": [ { "type": "Holder", "speed": "fast" } ] } ] } ] })");
  ContentLibrary content(world, dir);
  LogCapture log;
  ASSERT_TRUE(content.loadProject());
  world.setSceneSource(&content);
  world.loadScene(0);
  ASSERT_TRUE(world.performPendingLoad());
  std::vector<std::string> reports;
  // The listener belongs to the Menu scene's Holder. It hears both failures because a refused load
  // leaves that scene running.
  world.onSceneLoadFailed(*world.findFirst<Holder>(), [&](const SceneInfo& s, const std::string& error) {
    reports.push_back(s.name + " | " + error);
  });
  world.loadScene(1);
  world.step(0.02f);
  ASSERT_EQ(reports.size(), 1u);
  // The SceneInfo carries the project's name for the scene, and the text names file, object and
  // field, so a single line is enough to find the fault.
  EXPECT_NE(reports[0].find("Play | scenes/play.json: object \"Field/Gun\": field \"Holder.speed\""), std::string::npos)
      << reports[0];
  EXPECT_EQ(world.activeScene().name, "Menu");
  EXPECT_NE(world.findObject("Menu"), nullptr);
  // The project has only indices 0 and 1. A request with no scene behind it comes back through the
  // same callback as a broken file.
  world.loadScene(7);
  world.step(0.02f);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1].find("no scene with build index 7"), std::string::npos);
}

// A file named in content is read only from inside the content folder, only when it is a
// regular file of a sane size; cycles and deep trees are reported, not followed.
TEST_F(ContentTest, ReferencesStayInsideTheContentFolderAndTreesStayShallow) {
  // The file really exists and is valid, so its refusal can only come from where it lies.
  std::ofstream(dir.parent_path() / "outside.json") << R"({ "objects": [ { "name": "Out" } ] })";
  // Opening a FIFO for reading normally blocks until something writes to it, and /dev/zero never
  // reaches an end. Both must be turned away by file type before any reading, or the test would
  // hang.
  ASSERT_EQ(::mkfifo((dir / "templates/fifo.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "templates/zero.json");
  write("templates/a.json", R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "template": "templates/b.json" } ] } ] })");
  write("templates/b.json", R"({ "objects": [ { "name": "B", "children": [ { "name": "A", "template": "templates/a.json" } ] } ] })");
  std::string deep = R"({ "name": "Leaf" })";
  // Wraps the leaf 100 times, which makes 101 levels against the limit of 64.
  for (int i = 0; i < 100; ++i) deep = R"({ "name": "N", "children": [ )" + deep + " ] }";
  write("templates/deep.json", R"({ "objects": [ )" + deep + " ] }");
  struct Case {
    const char* file;
    const char* messagePart;
  };
  // The second path begins inside the folder and climbs out: templates/.. is the content folder
  // and the next .. its parent. The cycle message must list the whole chain back to the file it
  // began with.
  const Case cases[] = {
      {"../outside.json", "inside the content folder"},
      {"templates/../../outside.json", "inside the content folder"},
      {"/etc/passwd", "relative to the content folder"},
      {"templates/fifo.json", "not a regular file"},
      {"templates/zero.json", "not a regular file"},
      {"templates/a.json", "template cycle: templates/a.json -> templates/b.json -> templates/a.json"},
      {"templates/deep.json", "nest deeper than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    World w;
    ContentLibrary content(w, dir);
    LogCapture log;
    EXPECT_EQ(content.file(c.file), nullptr);
    bool found = false;
    // Keeps an earlier match, so the expected error may stand anywhere in the list.
    for (const ContentError& e : content.errors()) found = found || e.describe().find(c.messagePart) != std::string::npos;
    EXPECT_TRUE(found) << (content.errors().empty() ? "no error" : content.errors().front().describe());
  }
  // This one lies beside the test's folder, so TearDown would not remove it.
  fs::remove(dir.parent_path() / "outside.json");
}

// A number given for an enum, by a button's argument or by a script, must name a value.
TEST_F(ContentTest, EnumNumbersFromCallsAndScriptsMustNameAValue) {
  // The call has no "arg", so SetMood receives the value handed to invokeUiCalls.
  write("scenes/menu.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Holder",
      "calls": [ { "target": "A", "method": "Holder.SetMood" } ] } ] } ] })");
  ContentLibrary content(world, dir);
  // Reads the file's objects without loading a scene; the Holder below is used directly from that
  // result.
  const auto* roots = content.file("scenes/menu.json");
  ASSERT_NE(roots, nullptr);
  auto* h = (*roots)[0]->getComponent<Holder>();
  LogCapture log;
  // The refused number leaves the mood at Calm and is logged; 1 is then accepted as Angry.
  invokeUiCalls(h->calls, Value(99999));
  EXPECT_EQ(h->mood, Mood::Calm);
  EXPECT_TRUE(log.contains("cannot take"));
  invokeUiCalls(h->calls, Value(1));
  EXPECT_EQ(h->mood, Mood::Angry);

  const FieldInfo* mood = h->type().field("mood");
  // Setting the field directly obeys the same rule: -1 and 2 lie just outside the two values, and
  // 3e9 does not even fit an int.
  EXPECT_FALSE(mood->set(*h, Value(-1)));
  EXPECT_FALSE(mood->set(*h, Value(2)));
  EXPECT_FALSE(mood->set(*h, Value(3e9f)));
  // A name is accepted as well as a number. The mood was Angry before this, so Calm afterwards
  // shows that the set took effect.
  EXPECT_TRUE(mood->set(*h, Value(std::string("Calm"))));
  EXPECT_EQ(h->mood, Mood::Calm);
}

TEST(ShippedTestContent, LoadsAndRunsAFrameStatsScene) {
  World world;
  ContentLibrary content(world, fs::path(REDOUBT_TEST_DATA_DIR) / "content");
  // Checks the content on disk first, so a broken file fails here with its own error text instead
  // of as a failed load later.
  ASSERT_TRUE(content.checkAll()) << (content.errors().empty() ? "" : content.errors().front().describe());
  world.setSceneSource(&content);
  world.loadScene(1);
  ASSERT_TRUE(world.performPendingLoad());
  // The load is complete before the loop, so FrameStats sees all ten steps and must count exactly
  // 10.
  for (int i = 0; i < 10; ++i) world.step(0.02f);
  EXPECT_EQ(world.findFirst<FrameStats>()->frames, 10);
  EXPECT_NEAR(world.findObject("Ground")->eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
