// Feeds arbitrary bytes as a request envelope to the development server's remoting gateway.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "RemotingGateway.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const devserver::RemotingGateway gateway([] { return 3; }, [](const std::string&) {});
    gateway.answer(std::span(data, size));
    return 0;
}
