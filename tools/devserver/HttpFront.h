#pragma once
// cpp-httplib's server with a connection loop of our own: httplib gives every connection a
// worker for its whole keep-alive life, bounds each read but not a request, and reads chunked
// bodies whole. Here a request has a deadline and a byte cap, a connection idling between
// requests gives its worker back as soon as accepted connections wait for one, and a request
// still arriving after a short grace yields too while others wait.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace devserver {

struct HttpLimits {
    /// Workers: the connections served at once.
    std::size_t threads = 32;
    /// The body a handler reads; more gets 413.
    std::size_t maxBodyBytes = 16 * 1024;
    /// Everything one request may send, headers and chunk framing included.
    std::size_t maxRequestBytes = 64 * 1024;
    /// From a request's first byte to its last.
    std::chrono::milliseconds requestDeadline{5000};
    /// How long a connection may wait for its next request while no one else waits.
    std::chrono::milliseconds keepAliveIdle{5000};
    /// A request still arriving after this gives its worker up when connections wait for one.
    std::chrono::milliseconds graceWhenBusy{500};
};

class HttpFront : public httplib::Server {
  public:
    explicit HttpFront(HttpLimits limits);

    const HttpLimits& limits() const { return limits_; }
    /// Accepted connections waiting for a worker.
    std::size_t waiting() const { return waiting_.load(); }
    /// Listening again on a listening socket only changes its backlog (httplib's is 5).
    void widenBacklog(int backlog);

    /// Reads the request body through `reader`, at most `limits().maxBodyBytes`; false when it
    /// is longer (the rest is left unread) or cannot be read.
    bool readBody(const httplib::ContentReader& reader, std::string& body, bool& tooLong) const;

  private:
    bool process_and_close_socket(socket_t sock) override;
    /// Waits for the next request's first byte; false to close the connection instead.
    bool awaitRequest(socket_t sock, bool fresh) const;

    HttpLimits limits_;
    std::atomic<std::size_t> waiting_ = 0;
};

/// Closes the connection, whose body is left unread: 413 for one too long, else the reader's
/// status.
void refuseUnreadBody(httplib::Response& res, bool tooLong);

}  // namespace devserver
