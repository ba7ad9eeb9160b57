#pragma once
// The HTTP facility the game speaks through: form posts, raw posts and downloads, each answered
// once, later, by a reply or a failure, from the host loop's poll. `HttpClient::main()` is the
// process-wide client; tests put a fake in its place.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

/// A finished transfer. Any HTTP status counts: an error status with a body is still a reply,
/// so a server's error page or JSON refusal reaches the caller's parser like any other body.
struct HttpReply {
    long status = 0;
    std::vector<std::uint8_t> body;

    std::string text() const { return std::string(body.begin(), body.end()); }
};

enum class HttpFailureKind { Connection, Dns, Tls, Io, Timeout, InvalidRequest };

/// A transfer that produced no reply; `message` is readable text for trace lines.
struct HttpFailure {
    HttpFailureKind kind = HttpFailureKind::Io;
    std::string message;
};

/// Form fields in sending order; names may repeat.
using FormFields = std::vector<std::pair<std::string, std::string>>;

using HttpRequestId = std::uint64_t;
using HttpReplyHandler = std::function<void(const HttpReply&)>;
using HttpFailureHandler = std::function<void(const HttpFailure&)>;

/// Exactly one of the two handlers runs per request, never inside the call that started it.
class IHttpClient {
  public:
    virtual ~IHttpClient() = default;

    /// POST as application/x-www-form-urlencoded, every name and value escaped.
    virtual HttpRequestId postForm(const std::string& url, const FormFields& fields,
                                   HttpReplyHandler onReply, HttpFailureHandler onFailure) = 0;
    virtual HttpRequestId postBytes(const std::string& url, std::vector<std::uint8_t> body,
                                    const std::string& contentType, HttpReplyHandler onReply,
                                    HttpFailureHandler onFailure) = 0;
    virtual HttpRequestId get(const std::string& url, HttpReplyHandler onReply,
                              HttpFailureHandler onFailure) = 0;

    /// Drops a request without calling either handler; an unknown id does nothing.
    virtual void cancel(HttpRequestId id) = 0;

    /// Advances the transfers and runs the handlers of those that ended. Never blocks.
    virtual void poll() = 0;

    /// Requests started and not yet answered or cancelled.
    virtual std::size_t pendingCount() const = 0;
};

/// The process-wide client: a libcurl client made on first use, unless a replacement is set.
class HttpClient {
  public:
    static IHttpClient& main();
    /// Puts `client` in place of the default (nullptr puts the default back). The caller keeps
    /// ownership and must reset it before the replacement dies.
    static void setMain(IHttpClient* client);

  private:
    static inline IHttpClient* replacement_ = nullptr;
};

}  // namespace rt
