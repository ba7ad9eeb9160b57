#pragma once
// The application's package folder: paths of packaged files and a plain read of one of them.
// Paths are relative to the root and may not leave it.

#include <filesystem>
#include <optional>
#include <string>

namespace rt {

class Package {
  public:
    static void setRoot(const std::filesystem::path& dir);
    static const std::filesystem::path& root();

    /// The file's path under the root; "" for a path that is absolute or leaves the root.
    static std::string path(const std::string& relative);
    /// The file's bytes; nothing when it is missing, unreadable or outside the root.
    static std::optional<std::string> readText(const std::string& relative);
};

}  // namespace rt
