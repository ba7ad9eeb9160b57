#pragma once
// The test's own client of the development server's HTTP API, for preparing server data: form
// posts to /api with the session cookie kept between them.

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace e2e {

/// A guest account the test made itself, with a display name of its choosing.
struct SeededGuest {
    std::string username;
    std::string password;
};

class ApiClient {
  public:
    explicit ApiClient(int port) : port_(port) {}

    /// The decoded reply of one action; throws std::runtime_error when there is none.
    nlohmann::json post(const std::map<std::string, std::string>& fields);

    /// Registers a guest, signs it in and gives it `displayName` (its free name change, so the
    /// home screen shows no hint about it).
    SeededGuest seedGuest(const std::string& password, const std::string& displayName);

  private:
    int port_;
    std::string cookie_;
};

}  // namespace e2e
