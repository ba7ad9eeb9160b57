#pragma once
// Accepts the game server's RTMP clients on one address and runs a connection for each, up to
// a limit of its own (the runtime's server keeps a client's smaller one). A connection whose
// connect is not accepted soon after it arrived is closed, so idle sockets cannot pile up; a
// failing accept (out of descriptors) is retried later instead of in a tight loop.

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/core/Clock.h"
#include "runtime/net/RtmpServerConnection.h"

namespace devserver {

class RtmpListener {
  public:
    using LogSink = std::function<void(const std::string& line)>;

    static constexpr rt::Millis kConnectWaitMs = 10'000;
    static constexpr rt::Millis kAcceptRetryMs = 200;
    /// The kernel's send buffer per client: pushes are small, and a client that stops reading
    /// should not hold megabytes of them.
    static constexpr int kSendBufferBytes = 64 * 1024;

    RtmpListener(asio::io_context& context, rt::Clock& timers, std::size_t maxConnections,
                 LogSink log);
    ~RtmpListener();
    RtmpListener(const RtmpListener&) = delete;
    RtmpListener& operator=(const RtmpListener&) = delete;

    /// Applies to connections accepted from now on.
    void setHandlers(rt::RtmpServerHandlers handlers) { handlers_ = std::move(handlers); }

    /// Listens on a numeric address; port 0 takes a free one. Returns the port; throws
    /// std::runtime_error when the address cannot be had.
    std::uint16_t listen(const std::string& address, std::uint16_t port);
    std::size_t openConnections() const { return connections_.size(); }
    /// Stops listening and closes every connection.
    void close();

  private:
    void acceptNext();
    void adopt(asio::ip::tcp::socket socket);
    void closeUnlessAccepted(const std::weak_ptr<rt::RtmpServerConnection>& weak);

    asio::io_context& context_;
    rt::Clock& timers_;
    std::size_t maxConnections_;
    LogSink log_;
    rt::RtmpServerHandlers handlers_;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor_;
    std::map<std::uint64_t, rt::RtmpServerConnectionPtr> connections_;
    std::uint64_t nextId_ = 1;
    bool acceptFailing_ = false;
    /// Only this object holds it: completions and timers that outlive it see it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace devserver
