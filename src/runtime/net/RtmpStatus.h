#pragma once
// A status report of an RTMP connection, as the Flash platform names them.

#include <string>

namespace rt {

struct RtmpStatus {
    static inline const std::string kConnectSuccess = "NetConnection.Connect.Success";
    static inline const std::string kConnectRejected = "NetConnection.Connect.Rejected";
    static inline const std::string kConnectFailed = "NetConnection.Connect.Failed";
    static inline const std::string kConnectClosed = "NetConnection.Connect.Closed";

    std::string code;
    /// "status" or "error".
    std::string level;
    std::string description;
};

}  // namespace rt
