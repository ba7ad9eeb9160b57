/*
 * Turns the events of a real RTMP server on the loopback into plain lists a test can inspect, and
 * sends scripted traffic the other way. Handlers set before listening sort what arrives into
 * connects, other commands and ending reasons, while the chosen reply decides how each connect is
 * answered.
 */
#include "support/RtmpTestPeer.h"

#include <stdexcept>

namespace rt {

RtmpTestPeer::RtmpTestPeer(asio::io_context& context, Clock& clock)
    : server_(make<RtmpServer>(context, clock)) {
    server_->setHandlers({
        [this](const RtmpServerConnectionPtr& connection, const RtmpCommand& command) {
            onConnect(connection, command);
        },
        [this](const RtmpServerConnectionPtr&, const RtmpCommand& command) {
            commands_.push_back(command);
        },
        [this](const RtmpServerConnectionPtr&, const std::string& reason) {
            endings_.push_back(reason);
        },
    });
    std::string error;
    // Port 0 lets the system pick a free port, so url() has to ask the server for the real one.
    if (!server_->listen("127.0.0.1", 0, error)) {
        throw std::runtime_error(error);
    }
}

std::string RtmpTestPeer::url(const std::string& app) const {
    return "rtmp://127.0.0.1:" + std::to_string(port()) + "/" + app;
}

void RtmpTestPeer::onConnect(const RtmpServerConnectionPtr& connection,
                             const RtmpCommand& command) {
    // Recorded before the reply, so a rejected or unanswered connect shows up in connects() too.
    connects_.push_back(command);
    switch (reply_) {
        case ConnectReply::Accept:
            connection->accept();
            break;
        case ConnectReply::Reject:
            connection->reject(kRejectDescription);
            break;
        // No answer at all, which leaves the client's connect request pending.
        case ConnectReply::Silence:
            break;
    }
}

void RtmpTestPeer::push(const std::string& name, std::vector<AmfValue> arguments,
                        double transactionId) {
    for (const RtmpServerConnectionPtr& connection : server_->connections()) {
        // A connection still waiting for its reply, or rejected, gets no server call.
        if (connection->accepted()) {
            connection->call(name, arguments, transactionId);
        }
    }
}

void RtmpTestPeer::ping(std::uint32_t timestamp) {
    for (const RtmpServerConnectionPtr& connection : server_->connections()) {
        connection->sendPing(timestamp);
    }
}

void RtmpTestPeer::closeAll() {
    for (const RtmpServerConnectionPtr& connection : server_->connections()) {
        connection->close();
    }
}

}  // namespace rt
