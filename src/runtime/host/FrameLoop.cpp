#include "runtime/host/FrameLoop.h"

#include "runtime/core/Tween.h"

namespace rt {

FrameLoop::FrameLoop(Ref<Stage> stage, Clock& clock) : stage_(std::move(stage)), clock_(clock) {}

void FrameLoop::addPoller(std::function<void()> poll) {
    pollers_.push_back(std::move(poll));
}

void FrameLoop::frame(Millis time) {
    for (auto& poll : pollers_) {
        poll();
    }
    clock_.advanceTo(time);
    Tweener::main().update();
    stage_->runFrameEvents();
    if (draw_) {
        draw_();
    }
}

}  // namespace rt
