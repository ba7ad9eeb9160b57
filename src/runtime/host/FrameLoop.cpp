#include "runtime/host/FrameLoop.h"

#include "runtime/core/Guard.h"
#include "runtime/core/Tween.h"

namespace rt {

FrameLoop::FrameLoop(Ref<Stage> stage, Clock& clock) : stage_(std::move(stage)), clock_(clock) {}

void FrameLoop::addPoller(std::function<void()> poll) {
    pollers_.push_back(std::move(poll));
}

void FrameLoop::frame(Millis time) {
    // Each part guards its own callbacks, so one broken handler never holds up the others.
    for (auto& poll : pollers_) {
        guarded(poll);
    }
    clock_.advanceTo(time);
    Tweener::main().update();
    stage_->runFrameEvents();
    if (draw_) {
        guarded(draw_);
    }
}

}  // namespace rt
