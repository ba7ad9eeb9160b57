#pragma once
// Scriptable stand-in for an RTMP connection: records connects, calls and closes, and lets the
// test raise status codes and server calls by hand, as the real one would from a poll.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/net/IRtmpConnection.h"

namespace rt {

class FakeRtmpConnection : public IRtmpConnection {
  public:
    struct Call {
        std::string name;
        std::vector<AmfValue> arguments;
    };

    void setStatusHandler(RtmpStatusHandler handler) override {
        statusHandler_ = std::move(handler);
    }
    void setClient(IRtmpClient* client) override { client_ = client; }
    void connect(const std::string& url, std::vector<AmfValue> arguments) override {
        url_ = url;
        connectArguments_ = std::move(arguments);
        ++connectCount_;
        open_ = false;
    }
    void call(const std::string& name, std::vector<AmfValue> arguments) override {
        if (open_) {
            calls_.push_back(Call{name, std::move(arguments)});
        } else {
            ++droppedCalls_;
        }
    }
    void close() override {
        open_ = false;
        ++closeCount_;
    }
    bool connected() const override { return open_; }

    /// Raises a status code as the real connection would: Success opens the connection,
    /// Failed and Closed end it.
    void report(const std::string& code, const std::string& description = "") {
        if (code == RtmpStatus::kConnectSuccess) {
            open_ = true;
        } else if (code == RtmpStatus::kConnectFailed || code == RtmpStatus::kConnectClosed) {
            open_ = false;
        }
        const RtmpStatusHandler handler = statusHandler_;
        if (handler) {
            const std::string level =
                code == RtmpStatus::kConnectSuccess || code == RtmpStatus::kConnectClosed ? "status"
                                                                                          : "error";
            handler(RtmpStatus{code, level, description});
        }
    }
    void succeed() { report(RtmpStatus::kConnectSuccess); }
    void reject() { report(RtmpStatus::kConnectRejected); }
    void fail() { report(RtmpStatus::kConnectFailed); }
    void closeFromServer() { report(RtmpStatus::kConnectClosed); }

    /// A call from the server to the client object; returns its answer. Throws
    /// std::logic_error when no client object is set, as that is the test's mistake.
    AmfValue serverCall(const std::string& name, std::vector<AmfValue> arguments = {}) {
        if (!client_) {
            throw std::logic_error("FakeRtmpConnection: no client object set");
        }
        return client_->onServerCall(name, arguments);
    }

    const std::string& url() const { return url_; }
    const std::vector<AmfValue>& connectArguments() const { return connectArguments_; }
    int connectCount() const { return connectCount_; }
    int closeCount() const { return closeCount_; }
    /// Calls made while open, in order.
    const std::vector<Call>& calls() const { return calls_; }
    /// Calls made while not open.
    int droppedCalls() const { return droppedCalls_; }
    bool hasStatusHandler() const { return static_cast<bool>(statusHandler_); }
    IRtmpClient* client() const { return client_; }

  private:
    RtmpStatusHandler statusHandler_;
    IRtmpClient* client_ = nullptr;
    std::string url_;
    std::vector<AmfValue> connectArguments_;
    std::vector<Call> calls_;
    int connectCount_ = 0;
    int closeCount_ = 0;
    int droppedCalls_ = 0;
    bool open_ = false;
};

}  // namespace rt
