#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes, unless it is kept for a look (after a failure, or always with ZQ_KEEP_E2E=1).

#include <filesystem>
#include <string>

namespace e2e {

class TempDir {
  public:
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void keep() { keep_ = true; }

  private:
    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace e2e
