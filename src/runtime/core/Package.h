#pragma once
// The application's package folder: paths of packaged files and a plain read of one of them.
// Paths are relative to the root and may not leave it.

#include <cstddef>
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
    /// Far above any packaged data file, far below what would stall the start.
    static constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;

    /// The file's bytes; nothing when it is missing, unreadable, outside the root or larger
    /// than `maxBytes` (which a console line tells).
    static std::optional<std::string> readText(const std::string& relative,
                                               std::size_t maxBytes = kMaxTextBytes);
};

}  // namespace rt
