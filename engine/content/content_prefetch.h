#pragma once
// Content files read and parsed ahead on a worker thread, so that the main thread only builds
// objects when it loads them. The worker touches nothing but its own documents: it reads the
// files asked for and, since loading those will load them too, every file their values name
// (a text ending in ".json"), breadth first. The main thread takes a file's document when it
// loads that file, waiting for the worker if it is still at it. What is never taken goes with
// the prefetch, so documents live no longer than the loads they were read for. The browser build
// has no threads and reads at once, on the calling thread.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_traits_fwd.h"

namespace engine {

class ContentPrefetch {
 public:
  // A file as read ahead: `error` in the words the loader uses when it could not be read or
  // parsed, else the parsed document.
  struct Document {
    std::string error;
    Json json;
  };

  // Starts reading `files` (relative to the content folder `root`) and the files they name,
  // less those in `known` (files loaded already, with all they name).
  ContentPrefetch(std::filesystem::path root, std::vector<std::string> files, std::vector<std::string> known = {});
  ~ContentPrefetch();
  ContentPrefetch(const ContentPrefetch&) = delete;
  ContentPrefetch& operator=(const ContentPrefetch&) = delete;

  // The worker has finished (never blocks).
  bool done() const { return done_.load(std::memory_order_acquire); }
  // The document of `file`, moved out, or nothing when it was not read ahead (or was taken
  // already). Waits for the worker.
  std::optional<Document> take(std::string_view file);
  // The files read and not yet taken, in an order to build them one at a time: a file named
  // by another comes before it, as far as the breadth-first reading tells. Waits.
  std::vector<std::string> untaken();

 private:
  struct Entry {
    std::string file;
    std::optional<Document> document;
  };
  void work();
  void finish();

  std::filesystem::path root_;
  std::vector<std::string> wanted_, known_;
  // Written only by the worker until done_; read only by the main thread after finish().
  std::vector<Entry> entries_;
  std::atomic<bool> done_{false};
  std::thread worker_;
};

}  // namespace engine
