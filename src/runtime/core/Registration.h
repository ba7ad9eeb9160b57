#pragma once
// Scoped forms of registrations with longer-lived objects (the bus, the overlay, a shared
// canvas), as ScopedConnection is for signals and ScopedCall for delayed calls: the owner keeps
// the handle, and the registration ends with it.

#include <functional>
#include <memory>
#include <utility>

namespace rt {

/// A registration undone when this object goes, is reset or is given another. The undo must
/// be harmless once the registry is gone (it reaches the registry weakly). Never discarded: a
/// handle dropped at once would undo its registration at once.
class [[nodiscard]] Registration {
  public:
    Registration() = default;
    explicit Registration(std::function<void()> undo) : undo_(std::move(undo)) {}
    Registration(Registration&& other) noexcept : undo_(std::exchange(other.undo_, nullptr)) {}
    Registration& operator=(Registration&& other) noexcept {
        if (this != &other) {
            reset();
            undo_ = std::exchange(other.undo_, nullptr);
        }
        return *this;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { reset(); }

    void reset() {
        if (auto undo = std::exchange(undo_, nullptr)) {
            undo();
        }
    }
    bool active() const { return undo_ != nullptr; }
    /// Leaves the registration to its registry: for callbacks that reach no owner.
    void release() { undo_ = nullptr; }

  private:
    std::function<void()> undo_;
};

/// Callbacks bound to this do nothing once it goes or is reset: for registries that keep a
/// plain callback and cannot drop it themselves (the buttons drawn on a shared canvas).
class CallbackScope {
  public:
    CallbackScope() = default;
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

    template <class F>
    auto bind(F fn) const {
        return [alive = std::weak_ptr<const bool>(alive_), fn = std::move(fn)](auto&&... args) {
            if (!alive.expired()) {
                fn(std::forward<decltype(args)>(args)...);
            }
        };
    }
    /// Ends every callback bound so far.
    void reset() { alive_ = std::make_shared<const bool>(true); }

  private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace rt
