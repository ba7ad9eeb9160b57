#pragma once
// One TCP connection on Asio, polled through the host loop: asynchronous connect, a read loop
// and ordered writes with a bounded queue. Completions hold a Ref to the stream, so an owner may
// drop it from inside any handler: detach() first, and nothing is reported after that. Its count
// is not atomic: only the thread running the io_context retains it (TcpFanout's helpers write
// to the socket's descriptor alone).

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/RefCounted.h"

namespace rt {

class TcpStream : public RefCounted {
  public:
    /// Bytes waiting to be written before the stream gives up on a peer that does not read.
    static constexpr std::size_t kMaxQueued = std::size_t{4} << 20;

    struct Handlers {
        std::function<void()> connected;
        std::function<void(std::span<const std::uint8_t>)> received;
        /// The peer closed, or the stream failed; `reason` is for trace lines.
        std::function<void(const std::string& reason)> ended;
    };

    static Ref<TcpStream> create(asio::io_context& context);
    static Ref<TcpStream> adopt(asio::ip::tcp::socket socket);

    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    void detach() { handlers_ = {}; }

    /// Connects to a numeric address at once, or resolves a name first; reports `connected`
    /// or `ended`.
    void connect(const std::string& host, std::uint16_t port);
    void startReading();
    void send(std::vector<std::uint8_t> bytes);
    /// Queues bytes other streams share, from `offset` on.
    void sendShared(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::size_t offset = 0);
    /// True while nothing is queued or being written and the stream is open: bytes written
    /// straight to the socket now go out in order.
    bool idle() const { return !closing_ && !writing_ && queue_.empty(); }
    int nativeHandle() { return socket_.native_handle(); }
    /// Closes once the queued bytes are written; reports nothing more.
    void close();
    /// Closes at once; reports nothing more.
    void abort();

  private:
    struct Queued {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::size_t offset = 0;
        std::size_t size() const { return bytes->size() - offset; }
    };

    explicit TcpStream(asio::ip::tcp::socket socket);

    void noDelay();
    void connectTo(const asio::ip::tcp::resolver::results_type& endpoints);
    void readMore();
    void writeMore();
    void end(const std::string& reason);
    void dropQueued();
    void closeSocket();

    asio::ip::tcp::socket socket_;
    asio::ip::tcp::resolver resolver_;
    Handlers handlers_;
    std::deque<Queued> queue_;
    std::size_t queued_ = 0;
    bool writing_ = false;
    bool closing_ = false;
    std::vector<std::uint8_t> readBuffer_;
};

}  // namespace rt
