#pragma once
// An RTMP command message: a name, a transaction id (0 when no answer is wanted), a command
// object and the arguments.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/net/AmfValue.h"

namespace rt {

struct RtmpCommand {
    std::string name;
    double transactionId = 0;
    AmfValue commandObject = AmfNull{};
    std::vector<AmfValue> arguments;
    std::uint32_t streamId = 0;
    bool operator==(const RtmpCommand&) const = default;
};

}  // namespace rt
