#include "runtime/net/Reachability.h"

#include "runtime/core/Resets.h"
#include "runtime/net/ReachabilityMonitor.h"

namespace rt {

IReachability& Reachability::main() {
    if (replacement_) {
        return *replacement_;
    }
    // Never destroyed: objects torn down at exit may still reach it.
    static ReachabilityMonitor* monitor = new ReachabilityMonitor();
    return *monitor;
}

void Reachability::setMain(IReachability* reachability) {
    replacement_ = reachability;
}

namespace {

const Resets reset{ResetStage::StandIns, [] { Reachability::setMain(nullptr); }};

}  // namespace

}  // namespace rt
