#pragma once
// An RTMP server on Asio, polled by the host loop like the client: accepts TCP clients on one
// address and runs an RtmpServerConnection for each, up to kMaxConnections at a time. What the
// server answers is up to its owner's handlers; the loopback test peer and the development
// server are built on it.

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/net/RtmpServerConnection.h"

namespace rt {

class RtmpServer {
  public:
    static constexpr std::size_t kMaxConnections = 256;

    explicit RtmpServer(asio::io_context& context, Clock& clock = Clock::main());
    ~RtmpServer();
    RtmpServer(const RtmpServer&) = delete;
    RtmpServer& operator=(const RtmpServer&) = delete;

    /// Applies to connections accepted from now on.
    void setHandlers(RtmpServerHandlers handlers) { handlers_ = std::move(handlers); }

    /// Listens on `address` ("127.0.0.1") and `port` (0 takes a free one); on failure returns
    /// false and sets `error`.
    bool listen(const std::string& address, std::uint16_t port, std::string& error);
    std::uint16_t port() const;

    /// The open connections, oldest first.
    std::vector<RtmpServerConnectionPtr> connections() const;

    /// Stops listening and closes every connection.
    void close();

  private:
    void acceptNext();
    void adopt(asio::ip::tcp::socket socket);

    asio::io_context& context_;
    Clock& clock_;
    RtmpServerHandlers handlers_;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor_;
    std::map<std::uint64_t, RtmpServerConnectionPtr> connections_;
    std::uint64_t nextId_ = 1;
    /// Only this object holds it: completions that outlive the server see it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt
