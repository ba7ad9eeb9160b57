/*
 * Stands on both sides of an inner RTMP connection: the game's calls pass inward, while status
 * reports and server calls come back through this object, which tells the NetworkActivity before
 * handing them on. The attempting_ flag pairs each attemptStarted with one attemptEnded, however
 * many events could end the attempt.
 */
#include "init/WatchedRtmpConnection.h"

WatchedRtmpConnection::WatchedRtmpConnection(rt::Ref<rt::IRtmpConnection> inner,
                                             rt::Ref<NetworkActivity> activity)
    : inner_(std::move(inner)), activity_(std::move(activity)) {}

// Dropping the connection in mid-attempt still reports the end.
WatchedRtmpConnection::~WatchedRtmpConnection() {
    endAttempt();
}

void WatchedRtmpConnection::setStatusHandler(rt::RtmpStatusHandler handler) {
    if (!handler) {
        inner_->setStatusHandler({});
        return;
    }
    // Any report ends the attempt: a success, a failure, a rejection or a close.
    inner_->setStatusHandler([this, handler = std::move(handler)](const rt::RtmpStatus& status) {
        // Ended before the handler runs, so a handler that calls connect() again opens a new
        // attempt which this report does not close.
        endAttempt();
        handler(status);
    });
}

void WatchedRtmpConnection::setClient(rt::IRtmpClient* client) {
    client_ = client;
    inner_->setClient(client ? this : nullptr);
}

rt::AmfValue WatchedRtmpConnection::onServerCall(const std::string& name,
                                                 const std::vector<rt::AmfValue>& arguments) {
    activity_->serverCalled();
    return client_ ? client_->onServerCall(name, arguments) : rt::AmfValue(rt::AmfUndefined{});
}

void WatchedRtmpConnection::connect(const std::string& url, std::vector<rt::AmfValue> arguments) {
    // A second connect() during an attempt is passed on but not counted again.
    if (!attempting_) {
        attempting_ = true;
        activity_->attemptStarted();
    }
    inner_->connect(url, std::move(arguments));
}

void WatchedRtmpConnection::call(const std::string& name, std::vector<rt::AmfValue> arguments) {
    activity_->callSent();
    inner_->call(name, std::move(arguments));
}

void WatchedRtmpConnection::close() {
    endAttempt();
    inner_->close();
}

void WatchedRtmpConnection::endAttempt() {
    if (attempting_) {
        attempting_ = false;
        activity_->attemptEnded();
    }
}
