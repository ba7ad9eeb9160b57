#pragma once
// Network reachability: whether a connection is usable now, and a notice when that changes.
// `Reachability::main()` is the process-wide instance; tests put a fake in its place.

#include "runtime/core/Signal.h"

namespace rt {

class IReachability {
  public:
    virtual ~IReachability() = default;

    virtual bool isOnline() const = 0;
    /// While forced, isOnline() is true whatever the interfaces say (machines whose only
    /// route out is not an interface the check can see).
    virtual void setForcedOnline(bool forced) = 0;

    /// Raised with the new answer each time isOnline() changes.
    Signal<bool> changed;
};

/// The process-wide reachability: the interface monitor on the main clock, made on first use,
/// unless a replacement is set.
class Reachability {
  public:
    static IReachability& main();
    /// Puts `reachability` in place of the default (nullptr puts the default back). The caller
    /// keeps ownership and must reset it before the replacement dies.
    static void setMain(IReachability* reachability);

  private:
    static inline IReachability* replacement_ = nullptr;
};

}  // namespace rt
