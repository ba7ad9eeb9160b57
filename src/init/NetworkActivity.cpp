#include "init/NetworkActivity.h"

#include "init/WatchedRtmpConnection.h"
#include "runtime/net/HttpClient.h"

bool NetworkActivity::busy() const {
    if (rt::HttpClient::main().pendingCount() > 0 || attempts_ > 0) {
        return true;
    }
    return lastCall_ && wall_() - *lastCall_ < kCallGrace;
}

std::unique_ptr<rt::IRtmpConnection> NetworkActivity::watch(
    std::unique_ptr<rt::IRtmpConnection> connection) {
    return std::make_unique<WatchedRtmpConnection>(std::move(connection), shared_from_this());
}
