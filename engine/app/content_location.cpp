#include "engine/app/content_location.h"

#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

// A content folder is one with its project file; an empty or half-copied folder is not.
bool isContentDir(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "project.json", ec);
}

bool sameDir(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

}  // namespace

std::string ContentLocation::error() const {
  if (!dir.empty()) return {};
  std::string text = "no content folder: looked in ";
  for (size_t i = 0; i < tried.size(); ++i) {
    if (i > 0) text += ", ";
    text += tried[i].string();
  }
  if (tried.empty()) text += "nothing";
  return named ? text : text + " (name one with --content DIR)";
}

ContentLocation findContentDir(const std::string& commandLineDir, const ContentPlaces& places) {
  ContentLocation out;
  auto consider = [&](const fs::path& dir) {
    out.tried.push_back(dir);
    if (!isContentDir(dir)) return false;
    out.dir = dir;
    return true;
  };
  // A folder named on the command line is the only one tried: falling back to another would
  // run different content than asked for.
  if (!commandLineDir.empty()) {
    std::error_code ec;
    out.named = true;
    out.tried.push_back(commandLineDir);
    // An existing folder without a project file is the content loader's to report, file by file.
    if (fs::is_directory(commandLineDir, ec)) out.dir = commandLineDir;
    return out;
  }
  const fs::path exeDir = places.executable.parent_path();
  if (!exeDir.empty() && !places.installed.empty() &&
      consider((exeDir / places.installed).lexically_normal())) {
    return out;
  }
  if (sameDir(exeDir, places.buildDir) && !places.sourceContent.empty()) consider(places.sourceContent);
  return out;
}

ContentPlaces thisBuildsContentPlaces() {
  ContentPlaces p;
  std::error_code ec;
  p.executable = fs::read_symlink("/proc/self/exe", ec);
#ifdef REDOUBT_INSTALLED_CONTENT
  p.installed = REDOUBT_INSTALLED_CONTENT;
#endif
#ifdef REDOUBT_BUILD_DIR
  p.buildDir = REDOUBT_BUILD_DIR;
#endif
#ifdef REDOUBT_CONTENT_DIR
  p.sourceContent = REDOUBT_CONTENT_DIR;
#endif
  return p;
}

}  // namespace engine
