#pragma once
// Tweens: animate numeric properties of an object to target values over seconds, with delay,
// easing and update/completion callbacks. They advance once per frame (the host calls
// Tweener::update with the clock's time) and land exactly on their targets. The tweener holds
// each tween while it runs and only as long as its owner lives; callers get weak handles.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Ease.h"
#include "runtime/core/RefCounted.h"

namespace rt {

/// One animated property: how to read and write it, and where it goes.
struct TweenProperty {
    std::function<double()> get;
    std::function<void(double)> set;
    double to = 0;
};

struct TweenOptions {
    double delay = 0;  // seconds
    Ease ease = kDefaultEase;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

class Tween : public RefCounted {
  public:
    /// Seconds run since the tween started moving (its delay not counted).
    double elapsed() const;
    bool finished() const { return finished_; }
    void kill() { finished_ = true; }

  private:
    friend class Tweener;
    const void* key = nullptr;
    WeakRef<RefCounted> owner;  // set when the target is RefCounted: tween dies with it
    bool owned = false;
    std::vector<TweenProperty> properties;
    std::vector<double> from;
    TweenOptions options;
    Millis start = 0;  // when the delay ends
    Millis duration = 0;
    Millis lastUpdate = 0;
    bool begun = false;
    bool finished_ = false;
};

/// Reads null once the tween finished, was killed or lost its owner.
using TweenHandle = WeakRef<Tween>;

class Tweener {
  public:
    explicit Tweener(Clock& clock = Clock::main()) : clock_(clock) {}
    static Tweener& main();

    /// Animates `properties` of the object identified by `key`. When `owner` is given, the
    /// tween is dropped once that object is destroyed.
    TweenHandle to(const void* key, double seconds, std::vector<TweenProperty> properties,
                   TweenOptions options = {}, RefCounted* owner = nullptr);

    /// Cancels every tween of `key` without completing it.
    void killTweensOf(const void* key);
    bool isTweening(const void* key) const;

    /// Steps every tween to the clock's current time.
    void update();
    void reset() { tweens_.clear(); }
    std::size_t count() const { return tweens_.size(); }

  private:
    void step(Tween& tween, Millis now);
    Clock& clock_;
    std::vector<Ref<Tween>> tweens_;
};

}  // namespace rt
