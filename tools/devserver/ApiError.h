#pragma once
// A refusal of a request, carried to the reply envelope as its code and its message.

#include <stdexcept>
#include <string>

namespace devserver {

/// The reply codes: positive is success, 0 is wrong sign-in details, negative a refusal.
namespace codes {
inline constexpr int kOk = 1;
inline constexpr int kAlreadyDone = 2;
inline constexpr int kWrongCredentials = 0;
inline constexpr int kBadRequest = -1;
inline constexpr int kNotSignedIn = -2;
inline constexpr int kRefused = -3;
inline constexpr int kServerError = -9;
}  // namespace codes

class ApiError : public std::runtime_error {
  public:
    ApiError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

}  // namespace devserver
