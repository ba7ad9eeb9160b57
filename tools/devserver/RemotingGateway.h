#pragma once
// The AMF remoting gateway over HTTP: decodes a request's AMF0 envelope and answers
// "RemoteClass.getUsers" with the number of players online; any other target gets a fault.
// It runs on the HTTP threads and reads the count through a thread-safe function.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "HttpFront.h"

namespace devserver {

class RemotingGateway {
  public:
    static constexpr const char* kPath = "/gateway";
    static inline const std::string kGetUsers = "RemoteClass.getUsers";
    static inline const std::string kUnknownTarget = "Server.ResourceNotFound";
    /// Calls answered per request at most.
    static constexpr int kMaxBodies = 16;

    using PlayerCount = std::function<int()>;
    using LogSink = std::function<void(const std::string& line)>;

    RemotingGateway(PlayerCount players, LogSink log);

    /// The reply envelope, one answer per call; none when the bytes hold no envelope.
    std::optional<std::vector<std::uint8_t>> answer(std::span<const std::uint8_t> request) const;
    /// Serves POSTs to `path` on the server; the gateway must outlive it.
    void install(HttpFront& server, const std::string& path = kPath);

  private:
    PlayerCount players_;
    LogSink log_;
};

}  // namespace devserver
