/*
 * Keeps one accept pending on the asio context; each accepted socket becomes an RTMP connection,
 * held in a map by id until its close callback removes it. Timers from the given clock rearm a
 * failed accept and drop clients that never complete their connect. Completions, timers and
 * callbacks can run after this object is gone, so they test a weak copy of alive_ before touching
 * a member.
 */
#include "RtmpListener.h"

#include <fmt/core.h>

#include <stdexcept>

#include "runtime/net/TcpStream.h"

namespace devserver {

RtmpListener::RtmpListener(asio::io_context& context, rt::Clock& timers, std::size_t maxConnections,
                           LogSink log)
    : context_(context), timers_(timers), maxConnections_(maxConnections), log_(std::move(log)) {}

RtmpListener::~RtmpListener() {
    close();
}

std::uint16_t RtmpListener::listen(const std::string& address, std::uint16_t port) {
    std::error_code failure;
    const asio::ip::address ip = asio::ip::make_address(address, failure);
    if (failure) {
        throw std::runtime_error(fmt::format("not an IP address: {}", address));
    }
    const asio::ip::tcp::endpoint endpoint(ip, port);
    // The acceptor stays local until every step has succeeded, so a throw leaves acceptor_ as it
    // was; failure carries the first error past the remaining steps.
    auto acceptor = std::make_unique<asio::ip::tcp::acceptor>(context_);
    acceptor->open(endpoint.protocol(), failure);
    if (!failure) {
        acceptor->set_option(asio::socket_base::reuse_address(true), failure);
    }
    if (!failure) {
        acceptor->bind(endpoint, failure);
    }
    if (!failure) {
        acceptor->listen(asio::socket_base::max_listen_connections, failure);
    }
    if (failure) {
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}: {}", address, port, failure.message()));
    }
    acceptor_ = std::move(acceptor);
    acceptNext();
    // Read back from the socket, because a requested port of 0 is replaced by the one the system
    // chose.
    return acceptor_->local_endpoint().port();
}

void RtmpListener::acceptNext() {
    acceptor_->async_accept([this, alive = std::weak_ptr<bool>(alive_)](
                                const std::error_code& failure, asio::ip::tcp::socket socket) {
        // The alive test goes first: once it has expired, reading acceptor_ would touch a
        // destroyed object. An aborted accept comes from closing the acceptor and must not be
        // retried.
        if (alive.expired() || !acceptor_ || failure == asio::error::operation_aborted) {
            return;
        }
        if (!failure) {
            acceptFailing_ = false;
            adopt(std::move(socket));
            acceptNext();
            return;
        }
        // Logged once per streak of failures; the next successful accept clears the flag.
        if (!acceptFailing_) {
            log_(fmt::format("rtmp: cannot accept ({}); retrying", failure.message()));
        }
        acceptFailing_ = true;
        timers_.callLater(kAcceptRetryMs, [this, alive] {
            if (!alive.expired() && acceptor_) {
                acceptNext();
            }
        });
    });
}

void RtmpListener::adopt(asio::ip::tcp::socket socket) {
    if (connections_.size() >= maxConnections_) {
        log_(fmt::format("rtmp: refused a client: {} connections open", connections_.size()));
        std::error_code ignored;
        socket.close(ignored);
        return;
    }
    std::error_code ignored;
    socket.set_option(asio::socket_base::send_buffer_size(kSendBufferBytes), ignored);
    const std::uint64_t id = nextId_++;
    const rt::RtmpServerConnectionPtr connection = rt::RtmpServerConnection::start(
        id, rt::TcpStream::adopt(std::move(socket)), timers_, handlers_,
        [this, alive = std::weak_ptr<bool>(alive_)](std::uint64_t closedId) {
            if (!alive.expired()) {
                connections_.erase(closedId);
            }
        });
    connections_[id] = connection;
    // The timer holds the connection weakly, so one that closes earlier is not kept in memory for
    // the rest of the 10 seconds.
    timers_.callLater(kConnectWaitMs, [this, alive = std::weak_ptr<bool>(alive_),
                                       weak = std::weak_ptr<rt::RtmpServerConnection>(connection)] {
        if (!alive.expired()) {
            closeUnlessAccepted(weak);
        }
    });
}

void RtmpListener::closeUnlessAccepted(const std::weak_ptr<rt::RtmpServerConnection>& weak) {
    const rt::RtmpServerConnectionPtr connection = weak.lock();
    if (connection && connection->isOpen() && !connection->accepted()) {
        log_(fmt::format("rtmp: connection {} dropped: no connect within {} ms", connection->id(),
                         kConnectWaitMs));
        connection->close();
    }
}

void RtmpListener::close() {
    if (acceptor_) {
        std::error_code ignored;
        acceptor_->close(ignored);
        acceptor_.reset();
    }
    // The map is emptied before the connections close, since a close callback erases from
    // connections_ and could otherwise invalidate this loop's iterator.
    const auto open = std::move(connections_);
    connections_.clear();
    for (const auto& [id, connection] : open) {
        connection->close();
    }
}

}  // namespace devserver
