/*
 * Serves one accepted client, from handshake through connect to calls in both directions. Bytes
 * from the stream pass through the session and come out as commands for the owner's handlers; the
 * owner answers connect with accept() or reject(), at once or later. close() is the owner's quiet
 * end, while drop() ends a connection for a fault or a lost peer and also tells the `ended`
 * handler. Both go through finish(), which lets the server forget the connection.
 */
#include "runtime/net/RtmpServerConnection.h"

#include "runtime/net/RtmpStatus.h"
#include "runtime/net/TcpStream.h"

namespace rt {

namespace {

constexpr std::uint8_t kDynamicLimit = 2;

}  // namespace

RtmpServerConnection::RtmpServerConnection(std::uint64_t id, Ref<TcpStream> stream, Clock& clock,
                                           const RtmpServerHandlers& handlers,
                                           std::function<void(std::uint64_t)> closed)
    : id_(id),
      stream_(std::move(stream)),
      clock_(clock),
      handlers_(handlers),
      closed_(std::move(closed)),
      session_(RtmpHandshake::Role::Server, static_cast<std::uint32_t>(clock.now()),
               kBeforeConnect) {}

RtmpServerConnectionPtr RtmpServerConnection::start(std::uint64_t id, Ref<TcpStream> stream,
                                                    Clock& clock,
                                                    const RtmpServerHandlers& handlers,
                                                    std::function<void(std::uint64_t)> closed) {
    auto connection = RtmpServerConnectionPtr::adopt(
        new RtmpServerConnection(id, std::move(stream), clock, handlers, std::move(closed)));
    // Started only once a counted pointer owns the object, since the callbacks set up there lock
    // weak links to it.
    connection->begin();
    return connection;
}

RtmpServerConnection::~RtmpServerConnection() {
    // A stream is left here only if neither close() nor drop() ran.
    if (stream_) {
        stream_->detach();
        stream_->abort();
    }
}

void RtmpServerConnection::begin() {
    // Weak links: the stream must not keep its own owner alive.
    const WeakRef<RtmpServerConnection> weak(this);
    stream_->setHandlers({
        nullptr,
        [weak](std::span<const std::uint8_t> data) {
            if (const auto self = weak.lock()) {
                self->onReceived(data);
            }
        },
        [weak](const std::string& reason) {
            if (const auto self = weak.lock()) {
                self->drop(reason);
            }
        },
    });
    handshakeTimeout_ = clock_.callLater(kHandshakeTimeout, [weak] {
        if (const auto self = weak.lock()) {
            self->drop("no handshake within " + std::to_string(kHandshakeTimeout) + " ms");
        }
    });
    // Reading starts last, when the handlers and the timeout are in place.
    stream_->startReading();
}

void RtmpServerConnection::onReceived(std::span<const std::uint8_t> data) {
    // A handler or the server may let go of the last other reference while commands are still
    // being handled.
    const RtmpServerConnectionPtr self(this);
    std::vector<RtmpCommand> commands;
    const bool ok = session_.receive(data, commands);
    // Sends what the session queued, such as its handshake answer, before a command handler can
    // close the stream.
    flush();
    if (session_.ready()) {
        handshakeTimeout_.cancel();
    }
    for (const RtmpCommand& command : commands) {
        // An earlier command's handler may have closed the connection; the rest of the batch is
        // then dropped.
        if (!isOpen()) {
            return;
        }
        handleCommand(command);
    }
    if (!ok) {
        drop("protocol error: " + session_.error());
    }
}

void RtmpServerConnection::handleCommand(const RtmpCommand& command) {
    const RtmpServerConnectionPtr self(this);
    if (command.name == "connect") {
        if (connectSeen_) {
            drop("a second connect");
            return;
        }
        // Set before the handler runs, because accept() and reject() do nothing until it is set
        // and may be called from inside the handler.
        connectSeen_ = true;
        const auto handler = handlers_.connectRequested;
        if (handler) {
            handler(self, command);
        }
        return;
    }
    const auto handler = handlers_.commandReceived;
    if (handler) {
        handler(self, command);
    }
}

void RtmpServerConnection::accept() {
    if (!isOpen() || !connectSeen_ || accepted_) {
        return;
    }
    accepted_ = true;
    // Until here the session works under the kBeforeConnect limits.
    session_.widenLimits({});
    session_.sendWindowAckSize(kWindowSize);
    session_.sendPeerBandwidth(kWindowSize, kDynamicLimit);
    session_.sendStreamBegin(0);
    AmfObject properties{"", {{"fmsVer", "FMS/3,5,7,7009"}, {"capabilities", 31}}};
    AmfObject info{"",
                   {{"level", "status"},
                    {"code", RtmpStatus::kConnectSuccess},
                    {"description", "Connection succeeded."},
                    {"objectEncoding", 0}}};
    // Id 1 answers the client's connect. The reply is queued after the control messages, so the
    // client has read those by the time it sees success.
    session_.send(RtmpCommand{"_result", 1, std::move(properties), {std::move(info)}});
    flush();
}

void RtmpServerConnection::reject(const std::string& description) {
    if (!isOpen() || !connectSeen_ || accepted_) {
        return;
    }
    AmfObject info{
        "",
        {{"level", "error"}, {"code", RtmpStatus::kConnectRejected}, {"description", description}}};
    session_.send(RtmpCommand{"_error", 1, AmfNull{}, {std::move(info)}});
    // Flushed before close(), which lets go of the stream the error has to travel on.
    flush();
    close();
}

void RtmpServerConnection::call(const std::string& name, std::vector<AmfValue> arguments,
                                double transactionId) {
    if (!isOpen()) {
        return;
    }
    session_.send(RtmpCommand{name, transactionId, AmfNull{}, std::move(arguments)});
    flush();
}

void RtmpServerConnection::sendPing(std::uint32_t timestamp) {
    if (isOpen()) {
        session_.sendPing(timestamp);
        flush();
    }
}

Ref<TcpStream> RtmpServerConnection::takeShared(const RtmpMessage& message) {
    if (!isOpen()) {
        return nullptr;
    }
    // Output queued earlier must reach the stream before the shared bytes, or the peer would get
    // messages out of order. A null result tells the caller that nothing was recorded for sharing
    // and it has to use call().
    flush();
    return session_.sentShared(message) ? stream_ : nullptr;
}

void RtmpServerConnection::close() {
    if (!stream_) {
        return;
    }
    stream_->detach();
    stream_->close();
    finish();
}

void RtmpServerConnection::drop(const std::string& reason) {
    if (!stream_) {
        return;
    }
    // finish() makes the server erase its reference, yet the handler below still needs the
    // connection. It runs last, when the server has already forgotten it.
    const RtmpServerConnectionPtr self(this);
    stream_->detach();
    stream_->abort();
    finish();
    const auto handler = handlers_.ended;
    if (handler) {
        handler(self, reason);
    }
}

void RtmpServerConnection::flush() {
    if (stream_) {
        stream_->send(session_.takeOutput());
    }
}

void RtmpServerConnection::finish() {
    const RtmpServerConnectionPtr self(this);
    stream_ = nullptr;
    handshakeTimeout_.cancel();
    // Moved out and cleared before the call, so the server is told at most once.
    const auto closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) {
        closed(id_);
    }
}

}  // namespace rt
