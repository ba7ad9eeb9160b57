#pragma once
// A fresh folder under the system's temporary folder (or one given), removed with everything in
// it when the object goes, unless it was kept for a look.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

/// Where the tests keep stores: $ZQ_STORE_DIR (the build's test-store), else the temporary folder.
inline std::filesystem::path storeRoot() {
    const char* base = std::getenv("ZQ_STORE_DIR");
    return base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
}

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "zq-test",
                     const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
        std::filesystem::create_directories(under);
        std::string pattern = (under / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder " + pattern);
        }
        path_ = pattern;
    }
    ~TempDir() {
        if (!keep_) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void keep() { keep_ = true; }

  private:
    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace test_support
