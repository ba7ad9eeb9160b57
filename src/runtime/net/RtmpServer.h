#pragma once
// An RTMP server on Asio, polled by the host loop like the client: accepts TCP clients on one
// address and runs an RtmpServerConnection for each, up to a limit. A connection whose connect
// is not accepted soon after it arrived is closed, so idle sockets cannot pile up; a failing
// accept (out of descriptors) is retried later instead of in a tight loop. One address may hold
// only so many connections, and only so many may wait for their connect at once: a new client
// beyond that, or beyond the whole limit, takes the place of the one that waited longest. What the
// server answers is up to its owner's handlers; the loopback test peer and the development server
// are built on it. Made with make(): completions and timers that outlive it hold a WeakRef and
// find it gone.

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/RefCounted.h"
#include "runtime/net/RtmpServerConnection.h"
#include "runtime/net/TcpFanout.h"

namespace rt {

class RtmpServer : public RefCounted {
  public:
    using LogSink = std::function<void(const std::string& line)>;

    struct Options {
        std::size_t maxConnections = 256;
        std::size_t maxPerAddress = 256;
        std::size_t maxUnconnected = 64;
        Millis connectWaitMs = 10'000;
        Millis acceptRetryMs = 200;
        /// The kernel's send buffer per client: pushes are small, and a client that stops
        /// reading should not hold megabytes of them.
        int sendBufferBytes = 64 * 1024;
        /// Threads besides the caller's that write a push to many clients side by side.
        std::size_t pushThreads = 0;
        /// Told of refused clients, failing accepts and connections dropped for no connect.
        LogSink log;
    };

    explicit RtmpServer(asio::io_context& context, Clock& clock = Clock::main());
    RtmpServer(asio::io_context& context, Clock& clock, Options options);
    ~RtmpServer() override;

    /// Applies to connections accepted from now on.
    void setHandlers(RtmpServerHandlers handlers) { handlers_ = std::move(handlers); }

    /// Listens on `address` ("127.0.0.1") and `port` (0 takes a free one); on failure returns
    /// false and sets `error`.
    bool listen(const std::string& address, std::uint16_t port, std::string& error);
    std::uint16_t port() const;

    /// The open connections, oldest first.
    std::vector<RtmpServerConnectionPtr> connections() const;

    /// The same server call to each of `to`, encoded once (see TcpFanout).
    void push(const std::vector<RtmpServerConnectionPtr>& to, const std::string& name,
              std::vector<AmfValue> arguments);

    /// Stops listening and closes every connection.
    void close();

  private:
    void acceptNext();
    void retryAcceptLater(const std::error_code& failure);
    void adopt(asio::ip::tcp::socket socket);
    void closeUnlessAccepted(const WeakRef<RtmpServerConnection>& weak);
    /// Makes room for a new client: false when it must be refused.
    bool makeRoomFrom(const asio::ip::address& address);
    void forget(std::uint64_t id);
    void log(const std::string& line) const;

    asio::io_context& context_;
    Clock& clock_;
    Options options_;
    RtmpServerHandlers handlers_;
    TcpFanout fanout_;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor_;
    std::map<std::uint64_t, RtmpServerConnectionPtr> connections_;
    std::map<std::uint64_t, asio::ip::address> addressOf_;
    std::map<asio::ip::address, std::size_t> openFrom_;
    std::uint64_t nextId_ = 1;
    bool acceptFailing_ = false;
};

}  // namespace rt
