#pragma once
// The AMF0 envelope of AMF remoting over HTTP: a request with one body (target, response "/1",
// the argument array) and the reply's "/1/onResult" or "/1/onStatus" body.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/net/AmfValue.h"

namespace rt {

struct RemotingReply {
    enum class Kind { Result, Fault };
    Kind kind = Kind::Result;
    AmfValue value;
};

/// The reply, or why the bytes hold none.
struct RemotingDecoded {
    std::optional<RemotingReply> reply;
    std::string error;
};

class RemotingEnvelope {
  public:
    static inline const std::string kResponseUri = "/1";
    static inline const std::string kContentType = "application/x-amf";

    static std::vector<std::uint8_t> encodeRequest(const std::string& target,
                                                   const std::vector<AmfValue>& arguments);
    static RemotingDecoded decodeReply(std::span<const std::uint8_t> bytes);
};

}  // namespace rt
