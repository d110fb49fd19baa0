#include "engine/content/content_file.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Far above any authored file; a bigger one is a mistake (or /dev/zero behind a link).
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

std::string tooLarge() { return "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"; }

}  // namespace

std::string readContentFile(const std::filesystem::path& root, std::string_view relative, std::string& out) {
  namespace fs = std::filesystem;
  fs::path rel{std::string(relative)};
  if (relative.empty()) return "no file named";
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    return "the file must be relative to the content folder";
  }
  for (const fs::path& part : rel) {
    if (part == "..") return "the file must stay inside the content folder (no \"..\")";
  }
  std::error_code ec;
  fs::path path = root / rel;
  fs::file_status status = fs::status(path, ec);
  if (ec || status.type() == fs::file_type::not_found) return "cannot read the file";
  if (status.type() != fs::file_type::regular) return "not a regular file";
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return "cannot read the file";
  if (size > kMaxFileBytes) return tooLarge();
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read the file";
  // Straight into the text, at the size just read; a file that grew since is read on to the limit.
  out.resize(static_cast<size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  out.resize(static_cast<size_t>(in.gcount()));
  char more[4096];
  while (in) {
    in.read(more, sizeof more);
    out.append(more, static_cast<size_t>(in.gcount()));
    if (out.size() > kMaxFileBytes) return tooLarge();
  }
  if (in.bad()) return "cannot read the file";
  return "";
}

std::string parseContentText(const std::string& text, Json& out) {
  try {
    out = Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    return std::string("not valid JSON: ") + e.what();
  }
  return "";
}

}  // namespace engine
