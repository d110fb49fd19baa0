// Content files: any bytes as a scene file, read and checked by the content loader.
#include <cstddef>
#include <cstdint>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = fuzz::scratch() / "content";
  // Files left by the previous input must not affect this one.
  fuzz::reset(dir);
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "templates");
  // The project and the template are fixed, so only the scene's bytes vary between inputs.
  fuzz::write(dir / "project.json", R"({ "scenes": [ { "name": "Fuzz", "file": "scenes/fuzz.json" } ] })");
  fuzz::write(dir / "templates/box.json", R"({ "objects": [ { "name": "Box", "children": [ { "name": "Lid" } ] } ] })");
  // The explicit size keeps zero bytes and needs no terminator after the data.
  fuzz::write(dir / "scenes/fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
  // Declared before the library that takes it, so it is destroyed after it.
  engine::World world;
  engine::ContentLibrary content(world, dir);
  content.loadProject();
  content.file("scenes/fuzz.json");
  return 0;
}
