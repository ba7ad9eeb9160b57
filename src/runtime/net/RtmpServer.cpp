#include "runtime/net/RtmpServer.h"

#include "runtime/net/TcpStream.h"

namespace rt {

RtmpServer::RtmpServer(asio::io_context& context, Clock& clock)
    : context_(context), clock_(clock) {}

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
    acceptor_.reset();
    return false;
}

std::uint16_t RtmpServer::port() const {
    std::error_code ignored;
    return acceptor_ ? acceptor_->local_endpoint(ignored).port() : 0;
}

void RtmpServer::acceptNext() {
    acceptor_->async_accept([this, alive = std::weak_ptr<bool>(alive_)](
                                const std::error_code& failure, asio::ip::tcp::socket socket) {
        if (alive.expired() || !acceptor_ || failure == asio::error::operation_aborted) {
            return;
        }
        if (!failure) {
            adopt(std::move(socket));
        }
        acceptNext();
    });
}

void RtmpServer::adopt(asio::ip::tcp::socket socket) {
    if (connections_.size() >= kMaxConnections) {
        std::error_code ignored;
        socket.close(ignored);
        return;
    }
    const std::uint64_t id = nextId_++;
    connections_[id] = RtmpServerConnection::start(
        id, TcpStream::adopt(std::move(socket)), clock_, handlers_,
        [this, alive = std::weak_ptr<bool>(alive_)](std::uint64_t closedId) {
            if (!alive.expired()) {
                connections_.erase(closedId);
            }
        });
}

std::vector<RtmpServerConnectionPtr> RtmpServer::connections() const {
    std::vector<RtmpServerConnectionPtr> result;
    for (const auto& [id, connection] : connections_) {
        result.push_back(connection);
    }
    return result;
}

void RtmpServer::close() {
    if (acceptor_) {
        std::error_code ignored;
        acceptor_->close(ignored);
        acceptor_.reset();
    }
    const auto open = std::move(connections_);
    connections_.clear();
    for (const auto& [id, connection] : open) {
        connection->close();
    }
}

}  // namespace rt
