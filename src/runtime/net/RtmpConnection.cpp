/*
 * Runs one client connection at a time as a state machine from Idle through Connecting to Open or
 * Rejected. The stream hands bytes to onReceived(), the session turns them into commands and
 * queued output, and flush() moves that output back to the stream. Every way of ending goes
 * through teardown(), which returns to Idle. Status and client handlers may close, reconnect or
 * destroy the object, so code that goes on after calling one first checks that the object and its
 * state are still there.
 */
#include "runtime/net/RtmpConnection.h"

#include <asio/post.hpp>

#include "runtime/net/RtmpSession.h"
#include "runtime/net/TcpStream.h"

namespace rt {

namespace {

std::string infoText(const AmfValue& info, std::string_view name) {
    const AmfValue* value = info.property(name);
    return value ? value->stringOr("") : "";
}

}  // namespace

RtmpConnection::RtmpConnection(asio::io_context& context, Clock& clock)
    : context_(context), clock_(clock) {}

RtmpConnection::~RtmpConnection() {
    teardown();
}

void RtmpConnection::connect(const std::string& url, std::vector<AmfValue> arguments) {
    teardown();
    ++attempt_;
    state_ = State::Connecting;
    // One timer covers the TCP connect, the handshake and the wait for the server's reply; only
    // teardown() or a reply to connect cancels it.
    timeout_ = clock_.callLater(kConnectTimeout, [this] {
        failAttempt("no answer within " + std::to_string(kConnectTimeout) + " ms");
    });
    const std::optional<RtmpUrl> parsed = RtmpUrl::parse(url);
    if (!parsed) {
        // Posted, so that the handler does not run inside connect(). If a second connect() follows
        // at once, attempt_ is 2 while this task holds 1, and it does nothing; after close() the
        // state check stops it.
        asio::post(context_, [weak = WeakRef<RtmpConnection>(this), attempt = attempt_] {
            RtmpConnection* self = weak.get();
            if (self && attempt == self->attempt_ && self->state_ == State::Connecting) {
                self->failAttempt("not an rtmp:// URL");
            }
        });
        return;
    }
    stream_ = TcpStream::create(context_);
    stream_->setHandlers({
        [this, url = *parsed, arguments = std::move(arguments)] { onConnected(url, arguments); },
        [this](std::span<const std::uint8_t> data) { onReceived(data); },
        [this](const std::string& reason) { onEnded(reason); },
    });
    stream_->connect(parsed->host, parsed->port);
}

void RtmpConnection::onConnected(const RtmpUrl& url, std::vector<AmfValue> arguments) {
    session_ = std::make_unique<RtmpSession>(RtmpHandshake::Role::Client,
                                             static_cast<std::uint32_t>(clock_.now()));
    AmfObject commandObject{"",
                            {{"app", url.app},
                             {"flashVer", kFlashVersion},
                             {"tcUrl", url.tcUrl},
                             {"objectEncoding", 0}}};
    // Transaction id 1 is what handleCommand() looks for in the reply.
    session_->send(RtmpCommand{"connect", 1, std::move(commandObject), std::move(arguments)});
    stream_->startReading();
    flush();
}

void RtmpConnection::onReceived(std::span<const std::uint8_t> data) {
    std::vector<RtmpCommand> commands;
    // Commands decoded before a protocol error are still handled, and the error is reported after
    // them. Output is flushed first, since a handler may tear down the session that holds it.
    const bool ok = session_->receive(data, commands);
    flush();
    for (const RtmpCommand& command : commands) {
        if (!handleCommand(command)) {
            return;
        }
    }
    if (!ok) {
        onEnded("protocol error: " + session_->error());
    }
}

void RtmpConnection::onEnded(const std::string& reason) {
    // The same event means a failed attempt while Connecting but a closed connection later. When
    // Idle there is nothing left to report.
    switch (state_) {
        case State::Connecting:
            failAttempt(reason);
            break;
        case State::Open:
        case State::Rejected:
            teardown();
            report(RtmpStatus::kConnectClosed, "status", reason);
            break;
        case State::Idle:
            break;
    }
}

bool RtmpConnection::handleCommand(const RtmpCommand& command) {
    const WeakRef<RtmpConnection> alive(this);
    if (command.name == "_result" || command.name == "_error") {
        // Only connect asks for a result; answers to anything else mean nothing here.
        if (command.transactionId == 1 && state_ == State::Connecting) {
            handleConnectReply(command);
        }
    } else if (command.name == "onBWCheck") {
        answer(command.transactionId, 0);
    } else if (command.name == "close") {
        onEnded("closed by the server");
    } else if (command.name == "onStatus") {
        const AmfValue info = command.arguments.empty() ? AmfValue{} : command.arguments[0];
        report(infoText(info, "code"), infoText(info, "level"), infoText(info, "description"));
    } else {
        handleServerCall(command);
    }
    // The order matters: session_ may be read only if the object still exists. A handler that
    // called close() or connect() has reset session_, so the remaining commands of the old session
    // are skipped.
    return !alive.expired() && session_ != nullptr;
}

void RtmpConnection::handleConnectReply(const RtmpCommand& command) {
    const AmfValue info = command.arguments.empty() ? AmfValue{} : command.arguments[0];
    const std::string description = infoText(info, "description");
    if (command.name == "_result") {
        state_ = State::Open;
        timeout_.cancel();
        report(RtmpStatus::kConnectSuccess, "status", description);
        return;
    }
    // Any other error counts as a failed attempt and yields one status, with the code standing in
    // for a missing description. A rejection yields two: rejected, then closed.
    if (infoText(info, "code") != RtmpStatus::kConnectRejected) {
        failAttempt(description.empty() ? infoText(info, "code") : description);
        return;
    }
    // As in Flash, a rejection is followed by the end of the connection.
    state_ = State::Rejected;
    timeout_.cancel();
    const std::uint64_t attempt = attempt_;
    // The handler may have destroyed the object, closed it or started a new attempt; the second
    // report and the teardown are only for the attempt that was rejected.
    if (!report(RtmpStatus::kConnectRejected, "error", description) || attempt != attempt_ ||
        state_ != State::Rejected) {
        return;
    }
    teardown();
    report(RtmpStatus::kConnectClosed, "status", "rejected by the server");
}

void RtmpConnection::handleServerCall(const RtmpCommand& command) {
    AmfValue result = AmfNull{};
    if (client_) {
        const WeakRef<RtmpConnection> alive(this);
        result = client_->onServerCall(command.name, command.arguments);
        // Checked before answer(), which reads members.
        if (alive.expired()) {
            return;
        }
    }
    answer(command.transactionId, std::move(result));
}

void RtmpConnection::answer(double transactionId, AmfValue value) {
    // The client may have closed the connection while it worked out the result, leaving no session
    // to answer through.
    if (transactionId == 0 || !session_) {
        return;
    }
    session_->send(RtmpCommand{"_result", transactionId, AmfNull{}, {std::move(value)}});
    flush();
}

void RtmpConnection::call(const std::string& name, std::vector<AmfValue> arguments) {
    // Calls made before the connection is open are dropped, not queued.
    if (state_ != State::Open) {
        return;
    }
    session_->send(RtmpCommand{name, 0, AmfNull{}, std::move(arguments)});
    flush();
}

void RtmpConnection::close() {
    teardown();
}

void RtmpConnection::failAttempt(const std::string& description) {
    // Teardown comes first, so the handler finds an idle connection and may call connect() again
    // from inside the report.
    teardown();
    report(RtmpStatus::kConnectFailed, "error", description);
}

void RtmpConnection::flush() {
    if (stream_ && session_) {
        stream_->send(session_->takeOutput());
    }
}

void RtmpConnection::teardown() {
    timeout_.cancel();
    if (stream_) {
        // Detached before closing, because the stream's handlers hold a bare `this`. With no
        // stream or session this method does no harm, so it can run at any time.
        stream_->detach();
        stream_->close();
        stream_ = nullptr;
    }
    session_.reset();
    state_ = State::Idle;
}

bool RtmpConnection::report(const std::string& code, const std::string& level,
                            const std::string& description) {
    // Taken before the call, so the result can be worked out without touching a member of an
    // object that may be gone.
    const WeakRef<RtmpConnection> alive(this);
    // A copy: the handler may replace itself or drop this connection while it runs.
    const RtmpStatusHandler handler = statusHandler_;
    if (handler) {
        handler(RtmpStatus{code, level, description});
    }
    return !alive.expired();
}

}  // namespace rt
