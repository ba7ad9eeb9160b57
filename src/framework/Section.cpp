/*
 * Takes a screen through its data, arrival and departure steps. Each step calls a hook that either
 * completes at once or starts a slide, and completion dispatches an event to the listening
 * navigator. Input is blocked when either move begins and comes back in transitionInComplete(), so
 * a departure leaves it blocked. While on the stage, the screen also passes stage resizes to
 * onResize().
 */
#include "framework/Section.h"

#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/IDialog.h"
#include "framework/StagePixels.h"
#include "runtime/core/Tween.h"

Section::Section() {
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &Section::onAddedToStage);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Section::onRemovedFromStage);
}

Section::~Section() {
    rt::Tweener::main().killTweensOf(this);
}

// onInit() runs before the scale is set, so content is built while the section still has its
// initial scale.
void Section::construct() {
    setX(CORE::stage().stageWidth());
    onInit();
    setScale(Device::ratio);
}

void Section::onInitData() {
    initDataComplete();
}

void Section::initDataComplete() {
    rt::Event event(EVENT_INIT_DATA_COMPLETE);
    dispatchEvent(event);
}

void Section::beforeTransitionIn() {
    CORE::setInteractive(false);
    isTransitionInComplete_ = false;
    onTransitionIn();
}

void Section::onTransitionIn() {
    transitionInComplete();
}

void Section::transitionInComplete() {
    CORE::setInteractive(true);
    isTransitionInComplete_ = true;
    setX(0);
    rt::Event event(EVENT_TRANSITION_IN_COMPLETE);
    dispatchEvent(event);
}

void Section::beforeTransitionOut() {
    CORE::setInteractive(false);
    onTransitionOut();
}

void Section::onTransitionOut() {
    transitionOutComplete();
}

void Section::transitionOutComplete() {
    dismissDialogs();
    rt::Event event(EVENT_TRANSITION_OUT_COMPLETE);
    dispatchEvent(event);
}

void Section::dismissDialogs() {
    // Gathered as strong references before the first dismiss(), so a dismissal that changes the
    // display tree cannot disturb the walk or free a dialog still to be visited.
    std::vector<rt::Ref<rt::DisplayObject>> dialogs;
    collectDialogs(*this, dialogs);
    for (const auto& dialog : dialogs) {
        dynamic_cast<IDialog&>(*dialog).dismiss();
    }
}

// Does not descend into a dialog it finds, so one nested inside another is not listed.
void Section::collectDialogs(const rt::DisplayObjectContainer& container,
                             std::vector<rt::Ref<rt::DisplayObject>>& dialogs) {
    for (const auto& child : container.children()) {
        if (dynamic_cast<IDialog*>(child.get())) {
            dialogs.push_back(child);
        } else if (const auto* inner =
                       dynamic_cast<const rt::DisplayObjectContainer*>(child.get())) {
            collectDialogs(*inner, dialogs);
        }
    }
}

void Section::slideIn() {
    slideTo(0, &Section::transitionInComplete);
}

void Section::slideOut() {
    double width = CORE::stage().stageWidth();
    // On a stage 800 wide, "left" ends at -800, while "right" and "normal" both end at 800.
    slideTo(SectionManager::direction() == SectionDirection::LEFT ? -width : width,
            &Section::transitionOutComplete);
}

void Section::slideTo(double x, void (Section::*done)()) {
    // A slide replaces one still running, so a section never moves two ways at once.
    rt::Tweener::main().killTweensOf(this);
    rt::TweenOptions options;
    options.ease = rt::Ease::CubicOut;
    // Holds a bare pointer to the section, which is why the destructor kills its tweens.
    options.onComplete = [this, done] { (this->*done)(); };
    rt::Tweener::main().to(this, SLIDE_SECONDS, {StagePixels::x(*this, x)}, std::move(options),
                           this);
}

void Section::onAddedToStage(rt::Event&) {
    rt::Stage* current = stage();
    listenedStage_ = rt::WeakRef<rt::Stage>(current);
    stageResize_ = current->listen(rt::Event::RESIZE, this, &Section::onStageResize);
    // Lays the screen out now, since no resize event need follow its arrival.
    onResize(current->stageWidth(), current->stageHeight());
}

void Section::onRemovedFromStage(rt::Event&) {
    stageResize_.reset();
    listenedStage_ = {};
}

void Section::onStageResize(rt::Event&) {
    if (auto stage = listenedStage_.lock()) {
        onResize(stage->stageWidth(), stage->stageHeight());
    }
}
