/*
 * Advances numeric animations frame by frame. A call to to() queues a tween, and each update()
 * steps the unfinished ones through step(), which reads start values, writes eased ones and runs
 * the callbacks. Completion, a kill or a lost owner only sets a finished flag, and update() erases
 * flagged tweens at its end.
 */
#include "runtime/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Guard.h"
#include "runtime/core/Resets.h"

namespace rt {

// Capped at the duration: a 500 ms tween last stepped 620 ms after its start gives 0.5.
double Tween::elapsed() const {
    if (!begun) {
        return 0;
    }
    return static_cast<double>(std::min(lastUpdate - start, duration)) / 1000.0;
}

Tweener& Tweener::main() {
    // Never destroyed: objects torn down at exit may still reach it.
    static Tweener* tweener = new Tweener();
    return *tweener;
}

TweenHandle Tweener::to(const void* key, double seconds, std::vector<TweenProperty> properties,
                        TweenOptions options, RefCounted* owner) {
    auto tween = make<Tween>();
    tween->key = key;
    tween->owner = WeakRef<RefCounted>(owner);
    // Tells a tween made without an owner from one whose owner is gone, as both weak references
    // read null.
    tween->owned = owner != nullptr;
    tween->properties = std::move(properties);
    tween->options = std::move(options);
    tween->start = clock_.now() + static_cast<Millis>(std::llround(tween->options.delay * 1000));
    // Negative times become 0; such a tween is done at its first step after the delay, so step()
    // never divides by zero.
    tween->duration = std::max<Millis>(0, static_cast<Millis>(std::llround(seconds * 1000)));
    tween->lastUpdate = clock_.now();
    tweens_.push_back(tween);
    return TweenHandle(tween);
}

void Tweener::killTweensOf(const void* key) {
    // Flagging, not erasing, also stops tweens still waiting in the copy that update() walks.
    for (auto& tween : tweens_) {
        if (tween->key == key) {
            tween->finished_ = true;
        }
    }
}

bool Tweener::isTweening(const void* key) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [key](const Ref<Tween>& t) { return t->key == key && !t->finished_; });
}

void Tweener::step(Tween& tween, Millis now) {
    if (tween.owned && tween.owner.expired()) {
        tween.finished_ = true;
        return;
    }
    if (now < tween.start) {
        return;
    }
    if (!tween.begun) {
        // Start values are read when the delay ends, as the object is then.
        tween.begun = true;
        for (auto& property : tween.properties) {
            tween.from.push_back(property.get());
        }
    }
    tween.lastUpdate = now;
    bool done = now - tween.start >= tween.duration;
    double eased = done ? 1.0
                        : applyEase(tween.options.ease, static_cast<double>(now - tween.start) /
                                                            static_cast<double>(tween.duration));
    // From 10 to 30 with eased 0.25 writes 15; the last step writes the target itself, free of
    // rounding.
    for (std::size_t i = 0; i < tween.properties.size(); ++i) {
        auto& property = tween.properties[i];
        property.set(done ? property.to : tween.from[i] + (property.to - tween.from[i]) * eased);
    }
    if (tween.options.onUpdate) {
        tween.options.onUpdate();
    }
    // A setter or onUpdate may have killed the tween, and then onComplete must not run.
    if (done && !tween.finished_) {
        tween.finished_ = true;
        if (tween.options.onComplete) {
            tween.options.onComplete();
        }
    }
}

void Tweener::update() {
    Millis now = clock_.now();
    // Callbacks may add or kill tweens: walk a copy, then drop the finished ones.
    std::vector<Ref<Tween>> running = tweens_;
    for (auto& tween : running) {
        if (!tween->finished_) {
            guarded([&] { step(*tween, now); });
        }
    }
    std::erase_if(tweens_, [](const Ref<Tween>& t) { return t->finished_; });
}

namespace {

const Resets reset{ResetStage::Runtime, [] { Tweener::main().reset(); }};

}  // namespace

}  // namespace rt
