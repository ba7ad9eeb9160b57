#pragma once
// The parts of an "rtmp://host[:port]/app[/instance]" URL that a connect needs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct RtmpUrl {
    static constexpr std::uint16_t kDefaultPort = 1935;

    /// The parts, or nothing for another scheme, an empty host or a bad port.
    static std::optional<RtmpUrl> parse(std::string_view url);

    std::string host;
    std::uint16_t port = kDefaultPort;
    /// The path without its leading slash, instance included, as Flash sends it.
    std::string app;
    std::string tcUrl;
};

}  // namespace rt
