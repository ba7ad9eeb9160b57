#include "runtime/net/Reachability.h"

#include "runtime/net/ReachabilityMonitor.h"

namespace rt {

IReachability& Reachability::main() {
    if (replacement_) {
        return *replacement_;
    }
    static ReachabilityMonitor monitor;
    return monitor;
}

void Reachability::setMain(IReachability* reachability) {
    replacement_ = reachability;
}

}  // namespace rt
