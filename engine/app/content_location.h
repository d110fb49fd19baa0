#pragma once
// Where the content folder is. In order: the folder named on the command line; the installed
// one, share/redoubt/content under the executable's prefix; and, for an executable run from its
// build tree, the source tree's. An installed game never reaches into a checkout.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ContentPlaces {
  std::filesystem::path executable;      // the running program
  std::filesystem::path installed;       // the installed content folder, relative to the executable's folder
  std::filesystem::path buildDir;        // the folder a development build puts its executable in
  std::filesystem::path sourceContent;   // the source tree's content folder
};

struct ContentLocation {
  std::filesystem::path dir;                 // empty when nothing was found
  std::vector<std::filesystem::path> tried;  // every place looked at, in order
  bool named = false;                        // the command line named the folder
  // "no content folder: looked in A, B (name one with --content DIR)"; empty when found.
  std::string error() const;
};

ContentLocation findContentDir(const std::string& commandLineDir, const ContentPlaces& places);

// The places of this build and the running executable.
ContentPlaces thisBuildsContentPlaces();

}  // namespace engine
