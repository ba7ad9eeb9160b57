/*
 * Reduces the machine's addresses to one online answer and signals when it flips. Every listing
 * goes from the lister through anyUsable; later ones then reach update, which combines the result
 * with the forced flag. The constructor takes the first listing itself, then a delayed call checks
 * and re-arms itself.
 */
#include "runtime/net/ReachabilityMonitor.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace rt {

namespace {

// Expects an IPv4 or IPv6 address, because whatever is not AF_INET is read as IPv6.
// systemAddresses drops the other families beforehand.
bool isRoutable(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto host = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        const bool linkLocal = (host & 0xffff0000u) == 0xa9fe0000u;  // 169.254.0.0/16
        return host != INADDR_ANY && !linkLocal;
    }
    const in6_addr& host = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    return !IN6_IS_ADDR_UNSPECIFIED(&host) && !IN6_IS_ADDR_LINKLOCAL(&host) &&
           !IN6_IS_ADDR_LOOPBACK(&host);
}

}  // namespace

ReachabilityMonitor::ReachabilityMonitor(Clock& clock, AddressLister lister, Millis interval)
    : clock_(clock), lister_(std::move(lister)), interval_(interval) {
    // Assigned directly instead of through update, so the starting state raises no signal.
    detected_ = anyUsable(lister_());
    scheduleNext();
}

void ReachabilityMonitor::setForcedOnline(bool forced) {
    update(detected_, forced);
}

void ReachabilityMonitor::check() {
    update(anyUsable(lister_()), forced_);
}

void ReachabilityMonitor::scheduleNext() {
    next_ = clock_.callLater(interval_, [this] {
        check();
        scheduleNext();
    });
}

void ReachabilityMonitor::update(bool detected, bool forced) {
    const bool was = isOnline();
    detected_ = detected;
    forced_ = forced;
    // Both flags are stored before the dispatch, so a listener that asks isOnline() gets the new
    // answer. Forcing a monitor that already detects a connection stays silent.
    if (isOnline() != was) {
        changed.dispatch(isOnline());
    }
}

std::vector<NetAddress> ReachabilityMonitor::systemAddresses() {
    std::vector<NetAddress> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return addresses;
    }
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        const sockaddr* address = entry->ifa_addr;
        if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) {
            continue;
        }
        addresses.push_back(NetAddress{
            entry->ifa_name,
            (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0,
            (entry->ifa_flags & IFF_LOOPBACK) != 0,
            isRoutable(address),
        });
    }
    freeifaddrs(list);
    return addresses;
}

bool ReachabilityMonitor::anyUsable(const std::vector<NetAddress>& addresses) {
    return std::any_of(addresses.begin(), addresses.end(), [](const NetAddress& address) {
        return address.up && !address.loopback && address.routable;
    });
}

}  // namespace rt
