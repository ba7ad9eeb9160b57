#pragma once
// An RTMP connection that tells a NetworkActivity when an attempt starts and ends, when a call
// goes out and when the server calls, and otherwise passes everything through.

#include <memory>

#include "init/NetworkActivity.h"

class WatchedRtmpConnection : public rt::IRtmpConnection, private rt::IRtmpClient {
  public:
    WatchedRtmpConnection(rt::Ref<rt::IRtmpConnection> inner, rt::Ref<NetworkActivity> activity);
    ~WatchedRtmpConnection() override;

    void setStatusHandler(rt::RtmpStatusHandler handler) override;
    void setClient(rt::IRtmpClient* client) override;
    void connect(const std::string& url, std::vector<rt::AmfValue> arguments) override;
    void call(const std::string& name, std::vector<rt::AmfValue> arguments) override;
    void close() override;
    bool connected() const override { return inner_->connected(); }

  private:
    rt::AmfValue onServerCall(const std::string& name,
                              const std::vector<rt::AmfValue>& arguments) override;
    void endAttempt();

    rt::Ref<rt::IRtmpConnection> inner_;
    rt::Ref<NetworkActivity> activity_;
    rt::IRtmpClient* client_ = nullptr;
    bool attempting_ = false;
};
