#pragma once
// One client of an RtmpServer: the server handshake, then the client's connect request, which
// the server's owner accepts or rejects (or leaves unanswered), and calls both ways. Holds no
// game logic. A client that breaks the protocol or never finishes the handshake is dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/RefCounted.h"
#include "runtime/net/RtmpCommand.h"
#include "runtime/net/RtmpSession.h"

namespace rt {

class TcpStream;
class RtmpServerConnection;

using RtmpServerConnectionPtr = Ref<RtmpServerConnection>;

struct RtmpServerHandlers {
    /// The client's connect command (command object and extra arguments); answer it with
    /// accept() or reject(), or leave it unanswered.
    std::function<void(const RtmpServerConnectionPtr&, const RtmpCommand&)> connectRequested;
    /// Every other command of the client, answers to server calls ("_result") included.
    std::function<void(const RtmpServerConnectionPtr&, const RtmpCommand&)> commandReceived;
    /// The connection ended for a reason other than its own close(): the client left, broke
    /// the protocol, stopped reading or never finished the handshake.
    std::function<void(const RtmpServerConnectionPtr&, const std::string& reason)> ended;
};

class RtmpServerConnection : public RefCounted {
  public:
    static constexpr Millis kHandshakeTimeout = 10000;
    /// Window and peer bandwidth announced on accepting a connect.
    static constexpr std::uint32_t kWindowSize = 2500000;
    /// What a client may send before its connect is accepted: a connect is a few hundred
    /// bytes, so no unconnected socket holds megabytes.
    static constexpr RtmpChunkLimits kBeforeConnect{
        .maxMessageSize = 16 * 1024, .maxChunkStreams = 8, .maxBuffered = 16 * 1024};

    /// Starts the handshake on an accepted stream. `closed` tells the server to forget it.
    static RtmpServerConnectionPtr start(std::uint64_t id, Ref<TcpStream> stream, Clock& clock,
                                         const RtmpServerHandlers& handlers,
                                         std::function<void(std::uint64_t)> closed);
    ~RtmpServerConnection() override;

    std::uint64_t id() const { return id_; }
    bool isOpen() const { return stream_ != nullptr; }
    /// True once the connect request was accepted.
    bool accepted() const { return accepted_; }

    /// Answers the connect request with "NetConnection.Connect.Success".
    void accept();
    /// Answers it with "NetConnection.Connect.Rejected", then closes once that is sent.
    void reject(const std::string& description);
    /// A server call; a transaction id other than 0 asks the client for an answer.
    void call(const std::string& name, std::vector<AmfValue> arguments, double transactionId = 0);
    void sendPing(std::uint32_t timestamp);
    /// Readies a push that goes out as RtmpSession::sharedBytes(message), written to the
    /// returned stream behind this connection's own queued bytes; null when the push must go
    /// by call() instead (closed, or the handshake not done).
    Ref<TcpStream> takeShared(const RtmpMessage& message);
    /// Closes once the queued bytes are sent; `ended` is not raised.
    void close();

  private:
    RtmpServerConnection(std::uint64_t id, Ref<TcpStream> stream, Clock& clock,
                         const RtmpServerHandlers& handlers,
                         std::function<void(std::uint64_t)> closed);

    void begin();
    void onReceived(std::span<const std::uint8_t> data);
    void handleCommand(const RtmpCommand& command);
    void drop(const std::string& reason);
    void flush();
    void finish();

    std::uint64_t id_;
    Ref<TcpStream> stream_;
    Clock& clock_;
    RtmpServerHandlers handlers_;
    std::function<void(std::uint64_t)> closed_;
    RtmpSession session_;
    ScopedCall handshakeTimeout_;
    bool connectSeen_ = false;
    bool accepted_ = false;
};

}  // namespace rt
