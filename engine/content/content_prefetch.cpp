#include "engine/content/content_prefetch.h"

#include <algorithm>
#include <unordered_set>

#include "engine/content/content_file.h"

#ifdef __linux__
#include <pthread.h>
#endif

namespace engine {

namespace {

// A guess wide enough for any authored folder; it bounds what a runaway file list can cost.
constexpr size_t kMaxFiles = 512;

bool namesContentFile(const std::string& s) {
  return s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0;
}

// Every text value (not key) of the document that may name a content file.
void collectNames(const Json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (namesContentFile(s)) out.push_back(s);
  } else if (j.is_structured()) {
    for (const Json& child : j) collectNames(child, out);
  }
}

}  // namespace

ContentPrefetch::ContentPrefetch(std::filesystem::path root, std::vector<std::string> files,
                                 std::vector<std::string> known)
    : root_(std::move(root)), wanted_(std::move(files)), known_(std::move(known)) {
#ifdef __EMSCRIPTEN__
  work();  // the browser build has no threads: the files are read at once
#else
  worker_ = std::thread([this] { work(); });
#endif
}

ContentPrefetch::~ContentPrefetch() { finish(); }

void ContentPrefetch::finish() {
  if (worker_.joinable()) worker_.join();
}

void ContentPrefetch::work() {
#ifdef __linux__
  pthread_setname_np(pthread_self(), "content reader");
#endif
  std::vector<std::string> queue = wanted_;
  std::unordered_set<std::string> seen(known_.begin(), known_.end());
  std::erase_if(queue, [&](const std::string& f) { return !seen.insert(f).second; });
  const size_t wantedCount = queue.size();
  std::vector<std::string> named;
  for (size_t i = 0; i < queue.size() && entries_.size() < kMaxFiles; ++i) {
    Document d;
    std::string text;
    d.error = readContentFile(root_, queue[i], text);
    if (d.error.empty()) d.error = parseContentText(text, d.json);
    // A name found in a value may be no file at all: only a wanted file keeps its error, for the
    // loader to report as it would have.
    if (!d.error.empty() && i >= wantedCount) continue;
    if (d.error.empty()) {
      named.clear();
      collectNames(d.json, named);
      for (std::string& n : named) {
        if (seen.insert(n).second) queue.push_back(std::move(n));
      }
    }
    entries_.push_back(Entry{queue[i], std::move(d)});
  }
  done_.store(true, std::memory_order_release);
}

std::optional<ContentPrefetch::Document> ContentPrefetch::take(std::string_view file) {
  finish();
  for (Entry& e : entries_) {
    if (e.file != file || !e.document) continue;
    std::optional<Document> d = std::move(e.document);
    e.document.reset();
    return d;
  }
  return std::nullopt;
}

std::vector<std::string> ContentPrefetch::untaken() {
  finish();
  std::vector<std::string> out;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->document) out.push_back(it->file);
  }
  return out;
}

}  // namespace engine
