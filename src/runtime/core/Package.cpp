#include "runtime/core/Package.h"

#include <fstream>
#include <sstream>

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

std::optional<std::string> Package::readText(const std::string& relative) {
    std::string full = path(relative);
    if (full.empty() || !std::filesystem::is_regular_file(full)) {
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(out).str();
}

}  // namespace rt
