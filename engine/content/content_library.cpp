/*
 * Turns JSON content files into template trees of the world and keeps them, one entry per file,
 * for scenes and template references. load is the centre: it makes the entry, runs a Loader over
 * the file and keeps the roots or, after an error, destroys them. A Loader calls back into load
 * for templates the file names, so loads nest, with loadStack_ and loadDepth_ tracking how far.
 * Documents read ahead by a ContentPrefetch replace the disk read but pass through the same
 * Loader. loadProject fills the scene list that the build indices refer to, so it has to come
 * before the scene calls.
 */
#include "engine/content/content_library.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/content_file.h"
#include "engine/content/content_prefetch.h"

#include "engine/core/log.h"
#include "engine/math/rotation.h"

namespace engine {

// Empty parts are left out, so an error of the whole file reads "file: message", while one of a
// field reads like: scenes/a.json: object "Tank/Gun": field "layer": message.
std::string ContentError::describe() const {
  std::string s = file;
  if (!objectPath.empty()) s += ": object \"" + objectPath + "\"";
  if (!field.empty()) s += ": field \"" + field + "\"";
  return s + ": " + message;
}

namespace {

// Deeper object trees (children and template copies) are refused rather than recursed into.
constexpr int kMaxDepth = 64;

}  // namespace

// Reads one file in two passes: objects and components first, then field values, so that a
// field may name any object of the file.
class ContentLibrary::Loader final : public ContentContext {
 public:
  // The library's error count is taken before this file adds to it; resolveTemplate compares
  // against it later.
  Loader(ContentLibrary& lib, std::string file)
      : lib_(lib), file_(std::move(file)), errorsAtStart_(lib.errors_.size()) {}

  // When the load's first error is a template that failed at an earlier load: that
  // template's own first error, which says more than "cannot be used".
  const std::string& firstErrorCause() const { return firstErrorCause_; }

  bool run(Loaded& out) {
    try {
      return runUnguarded(out);
    } catch (const Json::exception& e) {
      // A value of an unexpected kind somewhere no check looked: the file is refused, not the run.
      report(objectPath_, fieldPath_, std::string("unexpected value: ") + e.what());
      return false;
    }
  }

  bool runUnguarded(Loaded& out) {
    Json doc;
    // A document that was read ahead is used up here, with its read or parse error reported as if
    // the file had just been read. Without one, the file is read on the spot.
    if (std::optional<ContentPrefetch::Document> ahead = lib_.prefetch_ ? lib_.prefetch_->take(file_) : std::nullopt) {
      if (!ahead->error.empty()) {
        report("", "", ahead->error);
        return false;
      }
      doc = std::move(ahead->json);
    } else {
      std::string text;
      std::string why = readContentFile(lib_.root_, file_, text);
      if (why.empty()) why = parseContentText(text, doc);
      if (!why.empty()) {
        report("", "", why);
        return false;
      }
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      report("", "", "expected { \"objects\": [ ... ] }");
      return false;
    }
    Siblings roots;
    for (const Json& o : doc["objects"]) {
      // A null root has already been reported. The loop goes on, so one load gathers the errors of
      // the other objects too.
      if (SceneObject* r = createObject(o, nullptr, roots, 0)) out.roots.push_back(r);
    }
    // The file's objects exist now: a template reference back to this file finds its roots.
    lib_.files_[file_]->roots = out.roots;
    // pending_ points into doc, so doc must stay alive and unchanged until both loops are through.
    for (Pending& p : pending_) loadFields(p);
    // Checks run once every field of the file is in, so one may look at other components.
    for (Pending& p : pending_) runCheck(p);
    // Only errors reported by this Loader count. A template that fails still ends up here, because
    // resolveTemplate reports it against the file that names it.
    if (errors_ > 0) return false;
    lib_.world_.sealTemplate(out.roots);
    return true;
  }

  // ContentContext
  SceneObject* resolveObject(std::string_view path) override {
    // "Tank/Gun/Barrel" is split into the root name "Tank" and the rest "Gun/Barrel", which the
    // root looks up itself. Roots are known only after the object pass, so before that nothing is
    // found.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : lib_.files_[file_]->roots) {
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) return r;
      if (SceneObject* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
  }

  SceneObject* resolveTemplate(std::string_view file) override {
    // The stack includes the file being read now. This bounds chains of templates named in fields,
    // which add no object depth and so would pass the depth checks.
    if (lib_.loadStack_.size() >= static_cast<size_t>(kMaxDepth)) {
      error("templates refer to templates more than " + std::to_string(kMaxDepth) + " files deep");
      return nullptr;
    }
    Loaded& t = lib_.load(std::string(file));
    // A template that fails during this load adds its own errors to the list. An unchanged count
    // therefore means it failed at an earlier load, and its stored error is the real cause.
    if (!t.ok && !t.loading && lib_.errors_.size() == errorsAtStart_) firstErrorCause_ = t.firstError;
    // A file still loading is accepted once its roots are stored, which lets a field refer back to
    // its own file. During the object pass its roots are still empty and it is refused.
    if (t.roots.empty() || (!t.ok && !t.loading)) {
      error("template \"" + std::string(file) + "\" cannot be used (see its errors)");
      return nullptr;
    }
    if (t.roots.size() != 1) {
      error("template \"" + std::string(file) + "\" must hold exactly one root object");
      return nullptr;
    }
    return t.roots.front();
  }

  void error(std::string_view message) override { report(objectPath_, fieldPath_, message); }
  // Remembers the old length so that popField can cut the part off again: pushing "[2]" onto
  // "Gun.slots" stores 9. No separator is added, so the part must bring its own. Each push needs
  // one matching pop.
  void pushField(std::string_view part) override {
    fieldStack_.push_back(fieldPath_.size());
    fieldPath_ += part;
  }
  void popField() override {
    fieldPath_.resize(fieldStack_.back());
    fieldStack_.pop_back();
  }

  int errorCount() const { return errors_; }

 private:
  // A component whose fields wait for the second pass. The JSON is pointed to, not copied, but the
  // path is a copy because path_ changes as the tree is walked.
  struct Pending {
    Component* component;
    const Json* json;
    std::string objectPath;
  };

  void report(std::string_view objectPath, std::string_view field, std::string_view message) {
    ++errors_;
    lib_.errors_.push_back(ContentError{file_, std::string(objectPath), std::string(field), std::string(message)});
  }

  // A missing key leaves `out` as it came in, so callers pass the current value as the default.
  // The paths are set first because errors raised through the context take their place from them.
  bool vec3(const Json& o, const char* key, Vec3& out, const std::string& path) {
    if (!o.contains(key)) return true;
    objectPath_ = path;
    fieldPath_ = key;
    bool ok = detail::loadFloats(o[key], &out[0], 3, *this);
    fieldPath_.clear();
    return ok;
  }

  // Names already taken among the children of one parent.
  using Siblings = std::vector<std::string>;

  // Appends "/name" (or "name" at the root) to the object path for the life of the scope, so a
  // deep tree costs one path, not a copy of it per level.
  class PathPart {
   public:
    // The length is stored before the append, so the destructor restores the path on early returns
    // and exceptions as well. "Tank" becomes "Tank/Gun" and is cut back to 4 characters.
    PathPart(std::string& path, std::string_view name) : path_(path), size_(path.size()) {
      if (!path_.empty()) path_ += '/';
      path_ += name;
    }
    ~PathPart() { path_.resize(size_); }
    PathPart(const PathPart&) = delete;
    PathPart& operator=(const PathPart&) = delete;

   private:
    std::string& path_;
    size_t size_;
  };

  // Builds an object and its subtree, with components still unfilled. Most mistakes are reported
  // and the walk goes on; null comes back only for something that is no object, nests too deep or
  // places an unusable template.
  SceneObject* createObject(const Json& j, SceneObject* parent, Siblings& siblings, int depth) {
    if (!j.is_object()) {
      report(path_, "", "expected an object description");
      return nullptr;
    }
    const Json* nameJson = j.contains("name") ? &j["name"] : nullptr;
    std::string name = nameJson && nameJson->is_string() ? nameJson->get<std::string>() : "";
    // Must come before the checks below so that their errors name this object and not its parent.
    PathPart part(path_, name);
    const std::string& path = path_;
    if (!nameJson || !nameJson->is_string() || name.empty()) {
      report(path, "name", nameJson && !nameJson->is_string()
                               ? "expected a text, found " + detail::jsonKind(*nameJson)
                               : std::string("every object needs a name"));
    } else if (name.find('/') != std::string::npos) {
      report(path, "name", "a name cannot hold \"/\" (it separates the parts of a path)");
    } else if (std::find(siblings.begin(), siblings.end(), name) != siblings.end()) {
      report(path, "name", "another object beside it has the same name");
    } else {
      siblings.push_back(name);
    }
    // loadDepth_ is the depth at which this file is placed in the files around it. With a file
    // placed at 10, an object at depth 54 inside it reaches 64 and is refused.
    if (depth + lib_.loadDepth_ >= kMaxDepth) {
      report(path, "children", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
      return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                    "components", "children", "template"};
      bool known = false;
      for (const char* k : kKeys) known = known || it.key() == k;
      // A misspelt key is an error, so the file is refused instead of loading with the setting
      // silently missing.
      if (!known) report(path, it.key(), "unknown object key");
    }
    SceneObject* o = nullptr;
    if (j.contains("template")) {
      // A copy of another template file placed here; the keys below override its root.
      if (!j["template"].is_string()) {
        report(path, "template", "expected a template file");
        return nullptr;
      }
      // placeTemplate reports through error(), which takes the place from these two members.
      objectPath_ = path;
      fieldPath_ = "template";
      SceneObject* src = placeTemplate(j["template"].get<std::string>(), depth);
      fieldPath_.clear();
      if (!src) return nullptr;
      // The loaded template stays untouched in the library, so other objects can be copied from
      // it. The copy then needs the name given here.
      o = lib_.world_.copyTemplateInto(TemplateRef{ObjectRef(src)}, parent);
      o->setName(name);
    } else {
      o = lib_.world_.createTemplateObject(name, parent);
    }
    if (j.contains("tag")) {
      if (j["tag"].is_string()) o->setTag(j["tag"].get<std::string>());
      else report(path, "tag", "expected a tag name");
    }
    if (j.contains("layer")) {
      const Json& l = j["layer"];
      // The range is tested on 64 bits before narrowing to int; otherwise 4294967299 could turn
      // into a valid-looking 3.
      if (l.is_number_integer() && l.get<std::int64_t>() >= 0 && l.get<std::int64_t>() < 32) {
        o->setLayer(l.get<int>());
      } else if (l.is_string() && lib_.layerByName(l.get<std::string>()) >= 0) {
        o->setLayer(lib_.layerByName(l.get<std::string>()));
      } else {
        report(path, "layer", "expected a layer name of project.json or a number 0-31");
      }
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean()) o->setActive(j["active"].get<bool>());
      else report(path, "active", "expected true or false");
    }
    // Starting from the object's present values lets a template copy keep whatever the file
    // doesn't give.
    Vec3 position = o->localPosition(), rotation = o->localEulerAngles(), scale = o->localScale();
    vec3(j, "position", position, path);
    vec3(j, "rotation", rotation, path);
    vec3(j, "scale", scale, path);
    o->setLocalPosition(position);
    // Set only when given, so that a copied rotation is not sent through Euler angles and back,
    // which can alter it.
    if (j.contains("rotation")) o->setLocalRotation(quatFromEuler(rotation));
    o->setLocalScale(scale);

    if (j.contains("components")) {
      if (!j["components"].is_array()) report(path, "components", "expected a list");
      else {
        for (const Json& c : j["components"]) addComponent(*o, c, path);
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) report(path, "children", "expected a list");
      else {
        Siblings children;
        // Children that came with a template copy count as taken names, so an added child cannot
        // share a path with one of them.
        for (SceneObject* c : o->children()) children.push_back(c->name());
        // The result can be ignored: a created child already hangs under o, and a null one has
        // been reported.
        for (const Json& c : j["children"]) createObject(c, o, children, depth + 1);
      }
    }
    return o;
  }

  // The root of a template copied into this file as an object. A template still being read
  // further up is a cycle; a chain of copies deeper than objects may nest is refused.
  SceneObject* placeTemplate(const std::string& file, int depth) {
    if (lib_.loadDepth_ + depth >= kMaxDepth) {
      error("templates nest deeper than " + std::to_string(kMaxDepth) + " levels");
      return nullptr;
    }
    auto found = lib_.files_.find(file);
    if (found != lib_.files_.end() && found->second->loading) {
      // The chain starts where the file first appears on the stack. With scene, a and b being read
      // and b placing a, the message reads "a -> b -> a" and leaves out the scene.
      std::string chain;
      for (const std::string& f : lib_.loadStack_) {
        if (!chain.empty() || f == file) chain += (chain.empty() ? "" : " -> ") + f;
      }
      error("template cycle: " + chain + " -> " + file);
      return nullptr;
    }
    // Raised just for the nested load, so objects in that file count their depth from the
    // outermost one: a file at 5 that places another at its depth 3 gives that one 8.
    lib_.loadDepth_ += depth;
    SceneObject* root = resolveTemplate(file);
    lib_.loadDepth_ -= depth;
    return root;
  }

  void addComponent(SceneObject& o, const Json& c, const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      report(path, "components", "every component needs a \"type\"");
      return;
    }
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) {
      report(path, "components", "unknown component type \"" + typeName + "\"");
      return;
    }
    Component* comp = lib_.world_.addTemplateComponent(o, *type);
    // The component exists from now on, but its fields wait in pending_ until every object of the
    // file can be found by path.
    pending_.push_back(Pending{comp, &c, path});
  }

  // Goes by the keys in the JSON, so a field that isn't mentioned keeps the value the component
  // was created with.
  void loadFields(Pending& p) {
    const TypeInfo& type = p.component->type();
    objectPath_ = p.objectPath;
    for (auto it = p.json->begin(); it != p.json->end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      fieldPath_ = type.name + "." + key;
      // Starts each field with an empty stack, so nothing left over from the previous one can
      // shift its path.
      fieldStack_.clear();
      // Handled for every component before the type's own fields are looked up, so a type's field
      // of this name would not be reached.
      if (key == "enabled") {
        if (it->is_boolean()) p.component->setEnabled(it->get<bool>());
        else error("expected true or false");
        continue;
      }
      const FieldInfo* f = type.field(key);
      if (!f) {
        error("unknown field of " + type.name);
        continue;
      }
      f->load(*p.component, *it, *this);
    }
    fieldPath_.clear();
  }

  // A message from `check` is an error and gets the file refused; one from `warn` goes to
  // warnings_ and leaves the result alone.
  void runCheck(Pending& p) {
    const TypeInfo& type = p.component->type();
    if (type.check) {
      type.check(*p.component, [&](std::string_view field, std::string_view message) {
        report(p.objectPath, type.name + "." + std::string(field), message);
      });
    }
    if (type.warn) {
      type.warn(*p.component, [&](std::string_view field, std::string_view message) {
        lib_.warnings_.push_back({file_, p.objectPath, type.name + "." + std::string(field), std::string(message)});
      });
    }
  }

  ContentLibrary& lib_;
  std::string file_;
  std::vector<Pending> pending_;
  std::string path_;  // the object being created
  // Together with fieldPath_, the place that error() reports. Must be set before calling anything
  // that reports through the context.
  std::string objectPath_;
  std::string fieldPath_;
  std::vector<size_t> fieldStack_;
  // Errors of this file alone, unlike the library's list, which is shared by nested loads.
  int errors_ = 0;
  size_t errorsAtStart_ = 0;
  std::string firstErrorCause_;
};

// These layer names work without a project.json; loadProject can add to them or give them other
// numbers.
ContentLibrary::ContentLibrary(World& world, std::filesystem::path root) : world_(world), root_(std::move(root)) {
  layers_.emplace("Default", 0);
  layers_.emplace("TransparentFX", 1);
  layers_.emplace("Ignore Raycast", 2);
  layers_.emplace("Water", 4);
  layers_.emplace("UI", 5);
}

// Destroys the templates through the world, so the world must outlive the library. Failed files
// have no roots left here.
ContentLibrary::~ContentLibrary() {
  for (auto& [path, loaded] : files_) {
    for (SceneObject* r : loaded->roots) world_.destroyTemplate(r);
  }
}

// Bad layers and scene entries are recorded and skipped so the remaining ones still load, though
// the result is false. A missing scene list ends the call.
bool ContentLibrary::loadProject() {
  const std::string file = "project.json";
  std::string text;
  if (std::string why = readContentFile(root_, file, text); !why.empty()) {
    errors_.push_back({file, "", "", why + " (content folder " + root_.string() + ")"});
    return false;
  }
  // Parsed without exceptions: bad text gives a discarded value, which the next line tests.
  Json doc = Json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    errors_.push_back({file, "", "", "not valid JSON"});
    return false;
  }
  bool ok = true;
  if (doc.contains("layers")) {
    if (!doc["layers"].is_object()) {
      errors_.push_back({file, "", "layers", "expected { \"name\": number }"});
      ok = false;
    } else {
      for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 31) {
          errors_.push_back({file, "", "layers." + it.key(), "expected a number 0-31"});
          ok = false;
        } else {
          layers_[it.key()] = it->get<int>();
        }
      }
    }
  }
  if (doc.contains("tags") && doc["tags"].is_array()) {
    // Entries that aren't text are passed over without an error, as is a missing list.
    for (const Json& t : doc["tags"]) {
      if (t.is_string()) tagId(t.get<std::string>());
    }
  }
  if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
    errors_.push_back({file, "", "scenes", "expected a list of scenes"});
    return false;
  }
  // Cleared only now, so the failures above leave an earlier scene list in place.
  scenes_.clear();
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    const Json& s = doc["scenes"][i];
    if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() ||
        !s["file"].is_string()) {
      // A bad entry takes no build index: if scenes[1] is bad, scenes[2] of the file becomes index
      // 1.
      errors_.push_back({file, "", "scenes[" + std::to_string(i) + "]", "expected { \"name\": ..., \"file\": ... }"});
      ok = false;
      continue;
    }
    scenes_.push_back(Scene{s["name"].get<std::string>(), s["file"].get<std::string>()});
  }
  return ok;
}

// Reads a file once. A failed file keeps its entry too, so later calls return the same failure
// without reading it again.
ContentLibrary::Loaded& ContentLibrary::load(const std::string& relativePath) {
  auto it = files_.find(relativePath);
  if (it != files_.end()) return *it->second;
  auto& slot = files_[relativePath];
  slot = std::make_unique<Loaded>();
  // The entry lives behind a unique_ptr, so this reference holds while nested loads add files to
  // the map.
  Loaded& loaded = *slot;
  // Must be set before the Loader runs, since this flag is how placeTemplate recognises a cycle.
  loaded.loading = true;
  loadStack_.push_back(relativePath);
  Loader loader(*this, relativePath);
  // Gathers the finished roots apart from the entry, so they can be destroyed if the load fails.
  Loaded scratch;
  const size_t errorsBefore = errors_.size();
  loaded.ok = loader.run(scratch);
  loadStack_.pop_back();
  loaded.loading = false;
  if (!loaded.ok) {
    // The first error of this load, which may lie in a template the file places.
    if (!loader.firstErrorCause().empty()) loaded.firstError = loader.firstErrorCause();
    else if (errors_.size() > errorsBefore) loaded.firstError = errors_[errorsBefore].describe();
    for (const ContentError& e : errors_) {
      // Errors of nested templates are skipped because their own load has already logged them.
      if (e.file == relativePath) logError("content: ", e.describe());
    }
    for (SceneObject* r : scratch.roots) world_.destroyTemplate(r);
    // The Loader stored the roots in the entry after the object pass; they would now point to
    // destroyed objects.
    loaded.roots.clear();
  } else {
    loaded.roots = scratch.roots;
  }
  return loaded;
}

// The list belongs to the library's entry for the file, so callers must not keep it beyond the
// library.
const std::vector<SceneObject*>* ContentLibrary::file(std::string_view relativePath) {
  Loaded& l = load(std::string(relativePath));
  return l.ok ? &l.roots : nullptr;
}

TemplateRef ContentLibrary::templateRef(std::string_view relativePath) {
  const auto* roots = file(relativePath);
  // A file with several roots, or none, gives an empty reference, as there is no single object to
  // instantiate.
  if (!roots || roots->size() != 1) return TemplateRef{};
  return TemplateRef{ObjectRef(roots->front())};
}

std::string ContentLibrary::sceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return "";
  return scenes_[static_cast<size_t>(buildIndex)].name;
}

// The first scene of that name wins; -1 when there is none.
int ContentLibrary::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool ContentLibrary::sceneRoots(int buildIndex, std::vector<SceneObject*>& roots) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return false;
  const auto* r = file(scenes_[static_cast<size_t>(buildIndex)].file);
  // Dropped even when the scene failed. r points into files_, not into the read-ahead documents,
  // so it stays valid.
  prefetch_.reset();
  if (!r) return false;
  roots = *r;
  return true;
}

// Empty for a scene that loaded well or has not been tried yet, so it tells something only after
// sceneRoots has failed.
std::string ContentLibrary::sceneError(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return "no scene with build index " + std::to_string(buildIndex);
  auto it = files_.find(scenes_[static_cast<size_t>(buildIndex)].file);
  if (it == files_.end() || it->second->ok) return {};
  return it->second->firstError.empty() ? scenes_[static_cast<size_t>(buildIndex)].file + ": cannot be read"
                                        : it->second->firstError;
}

void ContentLibrary::usePrefetch(std::unique_ptr<ContentPrefetch> prefetch) { prefetch_ = std::move(prefetch); }

void ContentLibrary::prefetchScenes() {
  std::vector<std::string> files, known;
  for (const Scene& s : scenes_) {
    // Leaves out files that have an entry already, and names a file once even if several scenes
    // share it.
    if (!files_.contains(s.file) && std::find(files.begin(), files.end(), s.file) == files.end()) files.push_back(s.file);
  }
  if (files.empty()) return;
  // Failed files are in this list as well, since they keep their entries.
  for (const auto& [path, loaded] : files_) known.push_back(path);
  prefetch_ = std::make_unique<ContentPrefetch>(root_, std::move(files), std::move(known));
}

bool ContentLibrary::buildPrefetched(bool wait) {
  // False also means "not ready yet" when not waiting, so it alone doesn't tell a caller that all
  // is built.
  if (!prefetch_ || (!wait && !prefetch_->done())) return false;
  for (const std::string& f : prefetch_->untaken()) {
    // May have been built meanwhile as a template of another file.
    if (files_.contains(f)) continue;
    load(f);
    // One file per call, so the caller can spread the work. A file that fails counts as a step
    // too, as its entry keeps it from being tried again.
    return true;
  }
  prefetch_.reset();
  return false;
}

// Returns -1 for an unknown name, which createObject relies on to reject it.
int ContentLibrary::layerByName(std::string_view name) const {
  auto it = layers_.find(name);
  return it == layers_.end() ? -1 : it->second;
}

bool ContentLibrary::checkAll() {
  bool ok = loadProject();
  // file() stands before `&& ok` so that it runs even after a failure and every scene's errors are
  // collected.
  for (const Scene& s : scenes_) ok = file(s.file) != nullptr && ok;
  for (const char* folder : {"scenes", "templates"}) {
    std::error_code ec;
    // A content folder without one of these subfolders is not an error.
    if (!std::filesystem::is_directory(root_ / folder, ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_ / folder, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // Forward slashes on every platform make this match names written like "scenes/menu.json",
      // so a file already loaded as a scene is found and not read twice.
      std::string rel = std::filesystem::relative(entry.path(), root_).generic_string();
      ok = file(rel) != nullptr && ok;
    }
  }
  // Errors recorded before this call count as well, unless clearErrors removed them.
  return ok && errors_.empty();
}

}  // namespace engine
