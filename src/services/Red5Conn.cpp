/*
 * Keeps one RTMP link to the server and turns what arrives on it into signals. connect() takes a
 * connection from the factory and routes its status codes to onStatus(), where a loss leads to a
 * delayed connect() until the retry limit is reached. Calls from the server enter at
 * onServerCall(), which reads integers from the array in the first argument and dispatches the
 * matching signal. Listeners may connect or disconnect while a signal is being dispatched, so the
 * attempt number shows whether a lost connection is still the current one.
 */
#include "services/Red5Conn.h"

#include <cctype>
#include <cmath>

#include "controllers/RoomController.h"
#include "framework/CORE.h"
#include "framework/GameValues.h"
#include "framework/ILoading.h"
#include "framework/TivelCore.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Resets.h"
#include "runtime/net/RtmpConnection.h"

namespace {

/// Text 6: "Server is down, please try again!".
constexpr int SERVER_DOWN_TEXT = 6;

/// A whole number wrapped into 32 bits, as the platform's int conversion does.
int wrapToInt32(double whole) {
    constexpr double RANGE = 4294967296.0;
    double wrapped = std::fmod(whole, RANGE);
    // fmod keeps the sign of its input, so -1 becomes 4294967295 here and returns to -1 below.
    if (wrapped < 0) {
        wrapped += RANGE;
    }
    // The upper half of the range stands for negative numbers: 3000000000 becomes -1294967296.
    if (wrapped >= RANGE / 2) {
        wrapped -= RANGE;
    }
    return static_cast<int>(wrapped);
}

// Reads an optional sign and the digits after it and ignores the rest: "12abc" gives 12, while
// "abc", "-" and text starting with a space give nothing.
std::optional<int> leadingInteger(const std::string& text) {
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    double magnitude = 0;
    const std::size_t digitsFrom = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        magnitude = magnitude * 10 + (text[at] - '0');
        ++at;
    }
    // A digit string long enough to overflow to infinity is refused, since fmod would turn it into
    // NaN, which has no defined conversion to int.
    if (at == digitsFrom || std::isinf(magnitude)) {
        return std::nullopt;
    }
    return wrapToInt32(negative ? -magnitude : magnitude);
}

/// Element `index` of the server's array as an integer; none when missing or not a number.
std::optional<int> element(const rt::AmfArray& o, std::size_t index) {
    return index < o.size() ? Red5Conn::integerOf(o[index]) : std::nullopt;
}

}  // namespace

Red5Conn::Red5Conn(const std::string& url, int retryMaxTimes, int retryDelay)
    : remote(CORE::settings().getString("RED5_REMOTE_URL").value_or(""), *this),
      url_(url),
      retryMaxTimes_(retryMaxTimes),
      retryDelay_(retryDelay),
      userModel_(MainModel::instance().userModel) {}

Red5Conn::~Red5Conn() {
    dropConnection(true);
}

rt::RtmpConnectionFactory& Red5Conn::factory() {
    static rt::RtmpConnectionFactory made;
    return made;
}

void Red5Conn::setConnectionFactory(rt::RtmpConnectionFactory factory) {
    Red5Conn::factory() = std::move(factory);
}

void Red5Conn::connect() {
    // A reconnect scheduled before a sign-out may have opened a connection that is still up.
    dropConnection(true);
    const rt::RtmpConnectionFactory& make = factory();
    connection_ = make ? make() : rt::Ref<rt::IRtmpConnection>(rt::make<rt::RtmpConnection>());
    // Each connection's handler carries its own number, so a loss can be told apart from one of a
    // newer connection.
    const std::uint64_t attempt = ++attempt_;
    connection_->setStatusHandler(
        [this, attempt](const rt::RtmpStatus& status) { onStatus(attempt, status); });
    connection_->setClient(this);
    const int userId = userModel_ ? userModel_->id : -1;
    connection_->connect(url_, {userId});
}

void Red5Conn::disconnect() {
    dropConnection(true);
}

void Red5Conn::dropConnection(bool close) {
    if (!connection_) {
        return;
    }
    // Moved out first: closing may run code that asks whether a connection exists.
    rt::Ref<rt::IRtmpConnection> old = std::move(connection_);
    // Handler and client are detached before closing, so the close reports no loss to this object
    // and starts no reconnect. They also hold a plain pointer to it, which must not outlive it.
    old->setStatusHandler({});
    old->setClient(nullptr);
    if (close) {
        old->close();
    }
}

void Red5Conn::updateStatus(int room) {
    send("updateStatus", {room});
}

void Red5Conn::getUsers() {
    send("getUsers", {});
}

void Red5Conn::getTimeToNextRound(int room) {
    // Room 0 stands for the current room, and -1 is sent when there is none.
    if (room == 0) {
        room = MainModel::ROOM ? MainModel::ROOM->id : -1;
    }
    send("getTimeToNextRound", {room});
}

void Red5Conn::send(const std::string& name, std::vector<rt::AmfValue> arguments) {
    // Without a connection the call is dropped, not queued for the next one.
    if (connection_) {
        connection_->call(name, std::move(arguments));
    }
}

void Red5Conn::onStatus(std::uint64_t attempt, const rt::RtmpStatus& status) {
    // Listeners may sign out or drop the link's objects; this object stays for the handling.
    const rt::Ref<Red5Conn> keep(this);
    const std::string& code = status.code;
    if (code == rt::RtmpStatus::kConnectSuccess) {
        // Dispatched before the counter is cleared, because retry_ > 0 is what tells listeners
        // that this is a reconnect.
        red5ConnectedSignal.dispatch(code, retry_ > 0);
        retry_ = 0;
        MainModel::loading().hide();
    } else if (code == rt::RtmpStatus::kConnectFailed || code == rt::RtmpStatus::kConnectClosed) {
        onConnectionLost(attempt, code);
    } else if (code == rt::RtmpStatus::kConnectRejected) {
        // Remembered until the loss that follows a rejection, which then clears the flag instead
        // of scheduling a reconnect.
        serverDown_ = true;
        red5ServerDown.dispatch(code);
    }
}

void Red5Conn::onConnectionLost(std::uint64_t attempt, const std::string& code) {
    // A loss during sign-in ends the attempt with a notice: no signal is dispatched, no retry is
    // scheduled and the counter stays as it is.
    if (userModel_ && userModel_->userLogingIn) {
        userModel_->userLogingIn = false;
        MainModel::loading().hide();
        MainModel::notify(MainModel::instance().getText(SERVER_DOWN_TEXT), 2, 4);
        return;
    }
    if (retry_ == 0) {
        red5DisconnectedSignal.dispatch(code);
    }
    // With a limit of 3, losses at counts 0, 1 and 2 each schedule a reconnect, and the one at 3
    // reports failure. Setting -1 there lets the increment below bring the count back to 0, so a
    // later connect() starts with a full set of retries.
    if (retry_ >= retryMaxTimes_) {
        red5UnableToConnectSignal.dispatch(code);
        retry_ = -1;
    } else if (!serverDown_) {
        scheduleReconnect(attempt);
    } else {
        serverDown_ = false;
    }
    ++retry_;
}

void Red5Conn::scheduleReconnect(std::uint64_t attempt) {
    // A listener may already have opened a newer connection; that one stays.
    if (attempt == attempt_) {
        dropConnection(false);
    }
    // The timer holds only a weak reference, so a pending reconnect neither keeps this object
    // alive nor runs after its end.
    rt::Clock::main().callLater(retryDelay_, [self = rt::WeakRef<Red5Conn>(this)] {
        if (const rt::Ref<Red5Conn> link = self.lock()) {
            link->connect();
        }
    });
}

rt::AmfValue Red5Conn::onServerCall(const std::string& name,
                                    const std::vector<rt::AmfValue>& arguments) {
    if (name == "onBWCheck") {
        return 0;
    }
    // Handled ahead of the array check, so it works without arguments.
    if (name == "doubleLogin") {
        red5DoubleLoginSignal.dispatch();
        return rt::AmfNull{};
    }
    const rt::AmfArray* o = arguments.empty() ? nullptr : arguments[0].as<rt::AmfArray>();
    if (!o) {
        return rt::AmfNull{};
    }
    if (name == "roundStart") {
        if (const auto round = element(*o, 0)) {
            roundStartSignal.dispatch(*round);
        }
    } else if (name == "roundQuestion") {
        if (const auto question = element(*o, 1)) {
            roundQuestionSignal.dispatch(*question);
        }
    } else if (name == "roundResults") {
        if (const auto round = element(*o, 0)) {
            roundResultSignal.dispatch(*round);
        }
    } else if (name == "nPlayersUpdate") {
        onPlayersUpdate(*o);
    } else if (name == "nPlayersRoomUpdate") {
        onPlayersInRoomUpdate(*o);
    } else if (name == "timeToNextRound") {
        onTimeToNextRound(*o);
    }
    // roundEnd, messageFromPlayer, onBWDone and unknown names need nothing.
    return rt::AmfNull{};
}

void Red5Conn::onPlayersUpdate(const rt::AmfArray& o) {
    const auto players = element(o, 0);
    if (!players) {
        return;
    }
    // A negative count is still dispatched, but it does not overwrite the stored number.
    if (*players >= 0) {
        GameValues::onlinePlayers = *players;
    }
    onlinePlayersUpdatedSignal.dispatch(*players);
}

void Red5Conn::onPlayersInRoomUpdate(const rt::AmfArray& o) {
    const auto players = element(o, 0);
    if (!players) {
        return;
    }
    if (*players >= 0 && MainModel::ROOM) {
        MainModel::ROOM->players = *players;
    }
    onlinePlayersInRoomUpdatedSignal.dispatch(*players);
}

void Red5Conn::onTimeToNextRound(const rt::AmfArray& o) {
    const auto millis = element(o, 0);
    const auto round = element(o, 1);
    if (!millis || !round) {
        return;
    }
    // Whole seconds come first, with the fraction cut off: 12999 milliseconds are sent as 12 and
    // 12999.
    timeToNextRoundSignal.dispatch(*millis / 1000, *millis, *round);
}

std::optional<int> Red5Conn::integerOf(const rt::AmfValue& value) {
    if (const double* number = value.as<double>()) {
        if (!std::isfinite(*number)) {
            return std::nullopt;
        }
        // The fraction is cut toward zero before wrapping, so 7.9 gives 7 and -7.9 gives -7.
        return wrapToInt32(std::trunc(*number));
    }
    if (const std::string* text = value.as<std::string>()) {
        return leadingInteger(*text);
    }
    return std::nullopt;
}

namespace {

// An empty factory makes connect() build the real RtmpConnection again.
const rt::Resets reset{rt::ResetStage::StandIns, [] { Red5Conn::setConnectionFactory({}); }};

}  // namespace
