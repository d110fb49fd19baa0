#pragma once
// Authored content: scene and template files (JSON, comments allowed) under the content folder,
// read into template trees of the world and copied for each scene load or instantiate.
//
// The content folder holds project.json:
//   { "scenes": [ { "name": "MainMenu", "file": "scenes/menu.json" }, ... ],   // build order
//     "layers": { "Default": 0, "Ignore Raycast": 2, ... },                   // optional
//     "tags": [ "Player", "Flesh", ... ] }                                     // optional
// A scene or template file holds { "objects": [ OBJECT, ... ] } (a template has one root):
//   OBJECT = { "name": "Gun", "tag": "Metal", "layer": "Default" or 0, "active": true,
//              "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//              "components": [ { "type": "BoxCollider", "enabled": true, FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ] }
// A field naming an object takes its path inside the same file ("Root/Child"); a field naming
// a template takes a file relative to the content folder ("templates/soldier.json").
// An object with "template": FILE is a copy of that template's tree placed here (its name is
// the object's "name"; position, rotation, scale, active and tag override the template's;
// "components" and "children" add to it); paths of the file reach into the copy.
//
// Every error names the file, the object path and the field; a file with errors is not used.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/string_hash.h"
#include "engine/core/world.h"

namespace engine {

class ContentPrefetch;

struct ContentError {
  std::string file;
  std::string objectPath;
  std::string field;
  std::string message;

  std::string describe() const;
};

class ContentLibrary final : public SceneSource {
 public:
  ContentLibrary(World& world, std::filesystem::path root);
  ~ContentLibrary() override;
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  // Reads project.json. False (with errors recorded) when it is missing or malformed.
  bool loadProject();

  // The template trees of a file (path relative to the content folder), read on first use.
  // Null when the file has errors.
  const std::vector<SceneObject*>* file(std::string_view relativePath);
  // The root of a template file, for instantiate.
  TemplateRef templateRef(std::string_view relativePath);

  // SceneSource
  int sceneCount() const override { return static_cast<int>(scenes_.size()); }
  std::string sceneName(int buildIndex) const override;
  bool sceneRoots(int buildIndex, std::vector<SceneObject*>& roots) override;
  std::string sceneError(int buildIndex) const override;
  int sceneIndex(std::string_view name) const;

  // Files read ahead on a worker (see ContentPrefetch): a load takes its file's document from
  // there instead of reading it. The documents go once a scene has been loaded.
  void usePrefetch(std::unique_ptr<ContentPrefetch> prefetch);
  // Starts reading, on a worker, every scene of project.json not loaded yet and the files they
  // name, for buildPrefetched to make into templates while the game has time to spare.
  void prefetchScenes();
  // Makes the template trees of one file read ahead (a file that another names before that
  // one), when the reading is done or once it is, if `wait`. False when there is nothing (left)
  // to build; the documents go with the last.
  bool buildPrefetched(bool wait);

  // Reads every .json file under scenes/ and templates/ and every scene of project.json; true
  // when nothing has errors.
  bool checkAll();

  const std::vector<ContentError>& errors() const { return errors_; }
  // What types' warning checks found: data that loads and runs but likely not as meant.
  const std::vector<ContentError>& warnings() const { return warnings_; }
  void clearErrors() { errors_.clear(); }
  const std::filesystem::path& root() const { return root_; }
  int layerByName(std::string_view name) const;

 private:
  struct Scene {
    std::string name;
    std::string file;
  };
  struct Loaded {
    std::vector<SceneObject*> roots;
    bool ok = false;
    bool loading = false;
    std::string firstError;  // file, object and field of the first error, when not ok
  };
  class Loader;

  Loaded& load(const std::string& relativePath);

  World& world_;
  std::filesystem::path root_;
  std::vector<Scene> scenes_;
  StringMap<int> layers_;
  StringMap<std::unique_ptr<Loaded>> files_;
  std::vector<ContentError> errors_;
  std::vector<ContentError> warnings_;
  std::unique_ptr<ContentPrefetch> prefetch_;
  std::vector<std::string> loadStack_;  // files being read, outermost first
  int loadDepth_ = 0;                   // object depth at which the innermost file is placed
};

}  // namespace engine
