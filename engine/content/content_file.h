#pragma once
// Reading and parsing one content file, shared by the loader and the read-ahead worker so that
// both refuse the same files with the same words. Safe to call from any thread.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/field_traits_fwd.h"

namespace engine {

// Reads a file named relative to the content folder into `out`. The name must stay inside the
// folder (no absolute path, no ".." part) and name a regular file of a sane size: "" on
// success, else why not.
std::string readContentFile(const std::filesystem::path& root, std::string_view relative, std::string& out);

// Parses a file's text (comments allowed): "" on success, else "not valid JSON: ...".
std::string parseContentText(const std::string& text, Json& out);

}  // namespace engine
