#pragma once
// Reachability from the machine's network interfaces: online while an interface other than
// loopback is up with an address that can route beyond the link, re-checked every few seconds
// on the runtime clock.

#include "runtime/core/Clock.h"
#include "runtime/net/Reachability.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {

/// One address of one interface, as the check needs it.
struct NetAddress {
    std::string interfaceName;
    bool up = false;
    bool loopback = false;
    /// False for link-local and unspecified addresses, which reach no further than the cable.
    bool routable = false;
};

class ReachabilityMonitor : public IReachability {
  public:
    using AddressLister = std::function<std::vector<NetAddress>()>;

    static constexpr Millis kCheckInterval = 3000;

    explicit ReachabilityMonitor(Clock& clock = Clock::main(),
                                 AddressLister lister = &systemAddresses,
                                 Millis interval = kCheckInterval);
    ReachabilityMonitor(const ReachabilityMonitor&) = delete;
    ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

    bool isOnline() const override { return forced_ || detected_; }
    void setForcedOnline(bool forced) override;

    /// Checks the interfaces now (the next periodic check still comes on time).
    void check();

    /// The machine's addresses (getifaddrs); empty when they cannot be read.
    static std::vector<NetAddress> systemAddresses();
    static bool anyUsable(const std::vector<NetAddress>& addresses);

  private:
    void scheduleNext();
    void update(bool detected, bool forced);

    Clock& clock_;
    AddressLister lister_;
    Millis interval_;
    bool detected_ = false;
    bool forced_ = false;
    ScopedCall next_;
};

}  // namespace rt
