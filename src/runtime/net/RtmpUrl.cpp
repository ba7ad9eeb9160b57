#include "runtime/net/RtmpUrl.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace rt {

namespace {

constexpr std::string_view kScheme = "rtmp://";

bool startsWithScheme(std::string_view url) {
    return url.size() >= kScheme.size() &&
           std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
               // Only the URL's side is lowered, as kScheme is lowercase already. The cast keeps
               // bytes above 127 from reaching tolower() as negative values.
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::optional<RtmpUrl> RtmpUrl::parse(std::string_view url) {
    if (!startsWithScheme(url)) {
        return std::nullopt;
    }
    RtmpUrl result;
    result.tcUrl = std::string(url);
    std::string_view rest = url.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    // Without a slash the authority is the whole rest and the app stays empty.
    result.app = slash == std::string_view::npos ? "" : std::string(rest.substr(slash + 1));

    std::optional<std::string_view> portText;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // The brackets are dropped and the colons inside them are not taken for a port:
        // "[::1]:1936" gives host "::1" and port text "1936".
        result.host = std::string(authority.substr(1, close - 1));
        authority = authority.substr(close + 1);
        if (!authority.empty() && !authority.starts_with(':')) {
            return std::nullopt;
        }
        if (!authority.empty()) {
            portText = authority.substr(1);
        }
    } else {
        const std::size_t colon = authority.find(':');
        result.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
        }
    }
    if (result.host.empty()) {
        return std::nullopt;
    }
    if (portText) {
        const char* last = portText->data() + portText->size();
        unsigned port = 0;
        const auto [end, error] = std::from_chars(portText->data(), last, port);
        // The number must use up the whole text, so "host:" and "host:80x" are refused, and 65536
        // is caught before the narrowing below.
        if (error != std::errc() || end != last || port == 0 || port > 65535) {
            return std::nullopt;
        }
        result.port = static_cast<std::uint16_t>(port);
    }
    return result;
}

}  // namespace rt
