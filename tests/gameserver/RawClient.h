#pragma once
// A TCP client that sends whatever bytes a test gives it, for clients that break the rules.
// It never blocks: pump() writes what the socket takes and, unless told not to, reads what has
// arrived. An RtmpSession in the client role can speak for it where a test needs valid RTMP.

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/net/RtmpCommand.h"
#include "runtime/net/RtmpSession.h"

namespace devserver::test {

class RawClient {
  public:
    /// Connects to the loopback port; `receiveBuffer` (bytes, 0 for the default) sets how much
    /// the kernel takes in for a client that stops reading.
    RawClient(asio::io_context& context, std::uint16_t port, int receiveBuffer = 0);

    void send(std::span<const std::uint8_t> bytes);
    /// Writes and reads without blocking.
    void pump();
    /// Sends what the session has to say.
    void flush();
    /// Feeds what arrived to the session; returns the commands it completed.
    std::vector<rt::RtmpCommand> receive();

    bool closedByServer() const { return closed_; }
    std::size_t unsent() const { return outbox_.size() - sent_; }

    bool reading = true;
    rt::RtmpSession session{rt::RtmpHandshake::Role::Client, 0};

  private:
    asio::ip::tcp::socket socket_;
    std::vector<std::uint8_t> outbox_;
    std::size_t sent_ = 0;
    std::vector<std::uint8_t> inbox_;
    bool closed_ = false;
};

}  // namespace devserver::test
