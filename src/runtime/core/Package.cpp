#include "runtime/core/Package.h"

#include <fmt/core.h>

#include <array>
#include <fstream>

namespace rt {

namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path root = ".";
    return root;
}
}  // namespace

void Package::setRoot(const std::filesystem::path& dir) {
    // Absolute, so that a package path handed to another loader resolves to the same file.
    std::filesystem::path root = std::filesystem::absolute(dir).lexically_normal();
    if (!root.has_filename() && root.has_relative_path()) {
        root = root.parent_path();
    }
    rootPath() = root;
}

const std::filesystem::path& Package::root() {
    return rootPath();
}

std::string Package::path(const std::string& relative) {
    std::filesystem::path rel = std::filesystem::path(relative).lexically_normal();
    // Package paths never reach outside the package, whatever built them.
    if (rel.empty() || rel.is_absolute() || rel.has_root_name() || *rel.begin() == "..") {
        return "";
    }
    return (rootPath() / rel).string();
}

std::optional<std::string> Package::readText(const std::string& relative, std::size_t maxBytes) {
    std::string full = path(relative);
    if (full.empty() || !std::filesystem::is_regular_file(full)) {
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Count what is read rather than trust the size the file claims.
    std::string text;
    std::array<char, 64 * 1024> chunk;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        const auto count = static_cast<std::size_t>(in.gcount());
        if (text.size() + count > maxBytes) {
            fmt::print(stderr, "Package: {} is larger than {} bytes; not read\n", relative,
                       maxBytes);
            return std::nullopt;
        }
        text.append(chunk.data(), count);
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace rt
