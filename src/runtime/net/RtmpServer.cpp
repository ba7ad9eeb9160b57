/*
 * Accepts clients one at a time, makes room for each under the limits and keeps the open
 * connections by id. adopt() enters a connection into connections_, addressOf_ and openFrom_, and
 * forget(), which the connection calls when it ends, takes it out again; the three must stay in
 * step. Timers and accept completions lock a WeakRef first, so they do nothing once the server is
 * gone. push() encodes a call once and lets the links that can take the same bytes share them.
 */
#include "runtime/net/RtmpServer.h"

#include <fmt/core.h>

#include "runtime/net/TcpStream.h"

namespace rt {

RtmpServer::RtmpServer(asio::io_context& context, Clock& clock)
    : RtmpServer(context, clock, Options{}) {}

RtmpServer::RtmpServer(asio::io_context& context, Clock& clock, Options options)
    : context_(context),
      clock_(clock),
      options_(std::move(options)),
      fanout_(options_.pushThreads) {}

RtmpServer::~RtmpServer() {
    close();
}

bool RtmpServer::listen(const std::string& address, std::uint16_t port, std::string& error) {
    std::error_code failure;
    const asio::ip::address ip = asio::ip::make_address(address, failure);
    if (failure) {
        error = "not an IP address: " + address;
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(ip, port);
    acceptor_ = std::make_unique<asio::ip::tcp::acceptor>(context_);
    acceptor_->open(endpoint.protocol(), failure);
    if (!failure) {
        // Lets a restarted server bind its port while old connections still linger in TIME_WAIT.
        acceptor_->set_option(asio::socket_base::reuse_address(true), failure);
    }
    if (!failure) {
        acceptor_->bind(endpoint, failure);
    }
    if (!failure) {
        acceptor_->listen(asio::socket_base::max_listen_connections, failure);
    }
    if (!failure) {
        acceptNext();
        return true;
    }
    error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + failure.message();
    // Without an acceptor, port() returns 0 and a later listen() starts afresh.
    acceptor_.reset();
    return false;
}

std::uint16_t RtmpServer::port() const {
    std::error_code ignored;
    return acceptor_ ? acceptor_->local_endpoint(ignored).port() : 0;
}

void RtmpServer::acceptNext() {
    acceptor_->async_accept([weak = WeakRef<RtmpServer>(this)](const std::error_code& failure,
                                                               asio::ip::tcp::socket socket) {
        // The strong reference keeps the server alive until this completion ends. A missing
        // acceptor means close() ran after the completion was queued.
        const Ref<RtmpServer> self = weak.lock();
        if (!self || !self->acceptor_ || failure == asio::error::operation_aborted) {
            return;
        }
        if (failure) {
            self->retryAcceptLater(failure);
            return;
        }
        self->acceptFailing_ = false;
        self->adopt(std::move(socket));
        self->acceptNext();
    });
}

void RtmpServer::retryAcceptLater(const std::error_code& failure) {
    // Only the first failure of a run is logged; the next successful accept clears the flag.
    if (!acceptFailing_) {
        log(fmt::format("rtmp: cannot accept ({}); retrying", failure.message()));
    }
    acceptFailing_ = true;
    clock_.callLater(options_.acceptRetryMs, [weak = WeakRef<RtmpServer>(this)] {
        const Ref<RtmpServer> self = weak.lock();
        if (self && self->acceptor_) {
            self->acceptNext();
        }
    });
}

bool RtmpServer::makeRoomFrom(const asio::ip::address& address) {
    std::size_t unconnected = 0;
    RtmpServerConnectionPtr longestWaiting;
    RtmpServerConnectionPtr longestWaitingThere;
    // Ids only grow and the map is sorted by them, so the first match in this walk is the one that
    // has waited longest.
    for (const auto& [id, connection] : connections_) {
        if (!connection->accepted()) {
            ++unconnected;
            longestWaiting = longestWaiting ? longestWaiting : connection;
            if (!longestWaitingThere && addressOf_.at(id) == address) {
                longestWaitingThere = connection;
            }
        }
    }
    const auto from = openFrom_.find(address);
    const bool addressFull = from != openFrom_.end() && from->second >= options_.maxPerAddress;
    const bool full = connections_.size() >= options_.maxConnections;
    // A full address may only push out a waiting connection of its own. With 256 open from one
    // address and one of them not yet accepted, that one goes; if all 256 are accepted, the
    // newcomer is refused, even if clients from elsewhere are waiting.
    const RtmpServerConnectionPtr& drop = addressFull ? longestWaitingThere : longestWaiting;
    if (drop && (addressFull || full || unconnected >= options_.maxUnconnected)) {
        log(fmt::format("rtmp: connection {} dropped: newer clients wait for their connect",
                        drop->id()));
        // This calls forget(), which may erase the entry `from` points to, so nothing reads it
        // afterwards. `drop` refers to a local pointer and keeps the connection alive.
        drop->close();
        return true;
    }
    if (addressFull) {
        log(fmt::format("rtmp: refused a client: {} connections open from {}", from->second,
                        address.to_string()));
        return false;
    }
    if (full) {
        log(fmt::format("rtmp: refused a client: {} connections open", connections_.size()));
        return false;
    }
    return true;
}

void RtmpServer::forget(std::uint64_t id) {
    connections_.erase(id);
    const auto address = addressOf_.find(id);
    // Connections closed by close() land here after the maps were emptied, and there is nothing to
    // count down.
    if (address == addressOf_.end()) {
        return;
    }
    const auto from = openFrom_.find(address->second);
    // Erased at zero, so addresses without open connections do not pile up.
    if (from != openFrom_.end() && --from->second == 0) {
        openFrom_.erase(from);
    }
    addressOf_.erase(address);
}

void RtmpServer::adopt(asio::ip::tcp::socket socket) {
    std::error_code ignored;
    // Read before the socket is moved into the stream below.
    const asio::ip::address address = socket.remote_endpoint(ignored).address();
    if (!makeRoomFrom(address)) {
        socket.close(ignored);
        return;
    }
    socket.set_option(asio::socket_base::send_buffer_size(options_.sendBufferBytes), ignored);
    const std::uint64_t id = nextId_++;
    const RtmpServerConnectionPtr connection =
        RtmpServerConnection::start(id, TcpStream::adopt(std::move(socket)), clock_, handlers_,
                                    [weak = WeakRef<RtmpServer>(this)](std::uint64_t closedId) {
                                        if (const Ref<RtmpServer> self = weak.lock()) {
                                            self->forget(closedId);
                                        }
                                    });
    connections_[id] = connection;
    addressOf_[id] = address;
    ++openFrom_[address];
    // This timer is not cancelled when the connect is accepted; closeUnlessAccepted() looks at the
    // state when it fires. The weak link keeps a finished connection from being held until then.
    clock_.callLater(options_.connectWaitMs, [server = WeakRef<RtmpServer>(this),
                                              weak = WeakRef<RtmpServerConnection>(connection)] {
        if (const Ref<RtmpServer> self = server.lock()) {
            self->closeUnlessAccepted(weak);
        }
    });
}

void RtmpServer::closeUnlessAccepted(const WeakRef<RtmpServerConnection>& weak) {
    const RtmpServerConnectionPtr connection = weak.lock();
    if (connection && connection->isOpen() && !connection->accepted()) {
        log(fmt::format("rtmp: connection {} dropped: no connect within {} ms", connection->id(),
                        options_.connectWaitMs));
        connection->close();
    }
}

void RtmpServer::log(const std::string& line) const {
    if (options_.log) {
        options_.log(line);
    }
}

std::vector<RtmpServerConnectionPtr> RtmpServer::connections() const {
    // The list holds strong references, so a caller can close connections while walking it,
    // although each close changes connections_.
    std::vector<RtmpServerConnectionPtr> result;
    for (const auto& [id, connection] : connections_) {
        result.push_back(connection);
    }
    return result;
}

void RtmpServer::push(const std::vector<RtmpServerConnectionPtr>& to, const std::string& name,
                      std::vector<AmfValue> arguments) {
    const RtmpMessage message =
        RtmpSession::commandMessage(RtmpCommand{name, 0, AmfNull{}, arguments});
    const auto bytes =
        std::make_shared<const std::vector<std::uint8_t>>(RtmpSession::sharedBytes(message));
    std::vector<Ref<TcpStream>> streams;
    streams.reserve(to.size());
    for (const RtmpServerConnectionPtr& connection : to) {
        // A returned stream means the session has already recorded the message as sent, so it must
        // get the shared bytes. The others encode the call for themselves, each from its own copy
        // of the arguments.
        if (auto stream = connection->takeShared(message)) {
            streams.push_back(std::move(stream));
        } else {
            connection->call(name, arguments);
        }
    }
    fanout_.write(bytes, streams);
}

void RtmpServer::close() {
    if (acceptor_) {
        std::error_code ignored;
        // Closed and reset first, so a pending accept or retry finds no acceptor and takes in no
        // new client.
        acceptor_->close(ignored);
        acceptor_.reset();
    }
    // Moved out because each close() calls back into forget(), which would otherwise erase from
    // the map during the loop.
    const auto open = std::move(connections_);
    connections_.clear();
    addressOf_.clear();
    openFrom_.clear();
    for (const auto& [id, connection] : open) {
        connection->close();
    }
}

}  // namespace rt
