#pragma once
// Base of every screen: a container on its display level, scaled by Device::ratio so that it
// lays itself out in device units, with the hooks and notices the navigator drives.

#include <string>
#include <vector>

#include "runtime/core/Registration.h"
#include "runtime/display/Sprite.h"

class Section : public rt::Sprite {
  public:
    static inline const std::string EVENT_INIT_DATA_COMPLETE =
        "com.tivel.navigation.Section.EVENT_INIT_DATA_COMPLETE";
    static inline const std::string EVENT_TRANSITION_IN_COMPLETE =
        "com.tivel.navigation.Section.EVENT_TRANSITION_IN_COMPLETE";
    static inline const std::string EVENT_TRANSITION_OUT_COMPLETE =
        "com.tivel.navigation.Section.EVENT_TRANSITION_OUT_COMPLETE";
    /// Length of the slides of every screen.
    static constexpr double SLIDE_SECONDS = 0.5;

    Section();
    ~Section() override;

    bool isTransitionInComplete() const { return isTransitionInComplete_; }

    /// The data step; the default completes at once.
    virtual void onInitData();
    void initDataComplete();

    void beforeTransitionIn();
    void transitionInComplete();
    void beforeTransitionOut();
    void transitionOutComplete();

  protected:
    /// Builds the content; runs once, when the navigator makes the section.
    virtual void onInit() {}
    /// Defaults complete at once; screens slide (slideIn, slideOut).
    virtual void onTransitionIn();
    virtual void onTransitionOut();
    /// The stage size in pixels: on arrival on the stage and on every resize while there.
    virtual void onResize(double /*width*/, double /*height*/) {}

    /// x to 0 in SLIDE_SECONDS, on whole stage pixels at every step, then
    /// transitionInComplete().
    void slideIn();
    /// x to minus the stage width going "left", else to plus it, in SLIDE_SECONDS, then
    /// transitionOutComplete().
    void slideOut();

  private:
    friend class SectionManager;
    /// Construction as the navigator does it: x at the stage width, onInit, then the scale.
    void construct();
    void slideTo(double x, void (Section::*done)());
    void onAddedToStage(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void onStageResize(rt::Event& event);
    /// The dialogs open anywhere in the screen leave with it.
    void dismissDialogs();
    static void collectDialogs(const rt::DisplayObjectContainer& container,
                               std::vector<rt::Ref<rt::DisplayObject>>& dialogs);

    bool isTransitionInComplete_ = false;
    rt::WeakRef<rt::Stage> listenedStage_;
    rt::Registration stageResize_;
};
