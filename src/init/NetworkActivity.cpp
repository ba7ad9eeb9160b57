/*
 * Reports a pending network wait from HTTP transfers, open connection attempts and the last RTMP
 * call; watch() wraps a connection to feed the last two.
 */
#include "init/NetworkActivity.h"

#include "init/WatchedRtmpConnection.h"
#include "runtime/net/HttpClient.h"

bool NetworkActivity::busy() const {
    if (rt::HttpClient::main().pendingCount() > 0 || attempts_ > 0) {
        return true;
    }
    return lastCall_ && wall_() - *lastCall_ < kCallGrace;
}

rt::Ref<rt::IRtmpConnection> NetworkActivity::watch(rt::Ref<rt::IRtmpConnection> connection) {
    return rt::make<WatchedRtmpConnection>(std::move(connection), rt::Ref<NetworkActivity>(this));
}
