/*
 * Makes a uniquely named folder through mkdtemp, which fills in the six X characters of the
 * pattern in place, and deletes the tree on destruction.
 */
#include "e2e/support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace e2e {

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    const char* keep = std::getenv("ZQ_KEEP_E2E");
    if (keep_ || (keep && std::string_view(keep) == "1")) {
        return;
    }
    // The error_code overload reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace e2e
