#pragma once
// The RTMP client connection on Asio, polled by the host loop (NetLoop::poll): handshake,
// connect with the standard command object, calls in both directions and the four connection
// status codes. An attempt that has no answer within kConnectTimeout of the clock fails.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/net/IRtmpConnection.h"
#include "runtime/net/NetLoop.h"
#include "runtime/net/RtmpCommand.h"
#include "runtime/net/RtmpUrl.h"

namespace rt {

class RtmpSession;
class TcpStream;

class RtmpConnection : public IRtmpConnection {
  public:
    static constexpr Millis kConnectTimeout = 10000;
    static inline const std::string kFlashVersion = "LNX 11,2,202,644";

    explicit RtmpConnection(asio::io_context& context = NetLoop::context(),
                            Clock& clock = Clock::main());
    ~RtmpConnection() override;

    void setStatusHandler(RtmpStatusHandler handler) override {
        statusHandler_ = std::move(handler);
    }
    void setClient(IRtmpClient* client) override { client_ = client; }
    void connect(const std::string& url, std::vector<AmfValue> arguments) override;
    void call(const std::string& name, std::vector<AmfValue> arguments) override;
    void close() override;
    bool connected() const override { return state_ == State::Open; }

  private:
    enum class State { Idle, Connecting, Open, Rejected };

    void onConnected(const RtmpUrl& url, std::vector<AmfValue> arguments);
    void onReceived(std::span<const std::uint8_t> data);
    void onEnded(const std::string& reason);
    /// False when handling the command dropped this object or ended the connection.
    bool handleCommand(const RtmpCommand& command);
    void handleConnectReply(const RtmpCommand& command);
    void handleServerCall(const RtmpCommand& command);
    void answer(double transactionId, AmfValue value);
    void failAttempt(const std::string& description);
    void flush();
    void teardown();
    /// Reports a status; false when the handler dropped this object.
    bool report(const std::string& code, const std::string& level, const std::string& description);

    asio::io_context& context_;
    Clock& clock_;
    RtmpStatusHandler statusHandler_;
    IRtmpClient* client_ = nullptr;
    State state_ = State::Idle;
    Ref<TcpStream> stream_;
    std::unique_ptr<RtmpSession> session_;
    ScopedCall timeout_;
    /// Counts connects, so a report posted for an older attempt is dropped.
    std::uint64_t attempt_ = 0;
};

}  // namespace rt
