#pragma once
// The link to the game server: one RTMP connection opened with the player's user id, the
// client calls, the server's calls turned into typed signals, and the fixed reconnect rule.
// Beside it, `remote` asks the remoting gateway for the number of players online.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/UserModel.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Signal.h"
#include "runtime/net/IRtmpConnection.h"
#include "services/Red5Remote.h"

/// What `red5Error` carries: the failure's text and the request that failed.
struct Red5ErrorInfo {
    std::string message;
    std::string origin;
};

class Red5Conn : public rt::RefCounted, public rt::IRtmpClient {
  public:
    /// Keeps the server address, the attempt limit and the delay between attempts (ms), opens
    /// `remote` to the setting RED5_REMOTE_URL and keeps the model's user. Does not connect.
    Red5Conn(const std::string& url, int retryMaxTimes, int retryDelay);
    ~Red5Conn() override;

    /// Makes the connection objects of every link (tests); an empty one restores the real
    /// RTMP connection.
    static void setConnectionFactory(rt::RtmpConnectionFactory factory);

    /// Opens a new connection with the current user id as the one connect argument; an older
    /// connection is closed first.
    void connect();
    /// Detaches the status handler, then closes: no signal follows.
    void disconnect();

    // Client calls; dropped while no connection is open.
    void updateStatus(int room);
    void getUsers();
    /// Room 0 stands for the room the player has joined (-1 when none).
    void getTimeToNextRound(int room = 0);

    rt::AmfValue onServerCall(const std::string& name,
                              const std::vector<rt::AmfValue>& arguments) override;

    /// The whole number at the start of a value's text (optional sign, then digits), as a
    /// 32-bit integer; none when the text starts with neither.
    static std::optional<int> integerOf(const rt::AmfValue& value);

    int retryCount() const { return retry_; }
    bool serverDown() const { return serverDown_; }
    const std::string& url() const { return url_; }

    rt::Signal<std::string, bool> red5ConnectedSignal;
    rt::Signal<std::string> red5DisconnectedSignal;
    rt::Signal<std::string> red5UnableToConnectSignal;
    rt::Signal<> red5DoubleLoginSignal;
    rt::Signal<std::string> red5ServerDown;
    rt::Signal<Red5ErrorInfo> red5Error;
    rt::Signal<int> roundStartSignal;
    rt::Signal<int> roundQuestionSignal;
    rt::Signal<int> roundResultSignal;
    rt::Signal<int> onlinePlayersUpdatedSignal;
    rt::Signal<int> onlinePlayersInRoomUpdatedSignal;
    /// (whole seconds, milliseconds, round id) to the next round's start.
    rt::Signal<int, int, int> timeToNextRoundSignal;

    Red5Remote remote;

  private:
    void onStatus(std::uint64_t attempt, const rt::RtmpStatus& status);
    void onConnectionLost(std::uint64_t attempt, const std::string& code);
    void scheduleReconnect(std::uint64_t attempt);
    /// Detaches and drops the connection object, closing it when asked.
    void dropConnection(bool close);
    void send(const std::string& name, std::vector<rt::AmfValue> arguments);

    void onPlayersUpdate(const rt::AmfArray& o);
    void onPlayersInRoomUpdate(const rt::AmfArray& o);
    void onTimeToNextRound(const rt::AmfArray& o);

    static rt::RtmpConnectionFactory& factory();

    std::string url_;
    int retryMaxTimes_;
    int retryDelay_;
    int retry_ = 0;
    bool serverDown_ = false;
    rt::Ref<UserModel> userModel_;
    rt::Ref<rt::IRtmpConnection> connection_;
    /// Counts connects, so handling of an older connection's report leaves a newer one alone.
    std::uint64_t attempt_ = 0;
};
