/*
 * Exercises the display tree through its visible results: parents and order, lifetime, stage
 * events, coordinates, pointer targets and frame steps. The tests build small trees of sprites and
 * blocks, put them on a stage where that matters, act on the stage or the host, and compare
 * recorded event lines or numbers. Parents hold references to their children, so an object lives
 * on after its local handle is gone, until it is removed and the last handle drops. The last test
 * checks reference counting during destruction on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/host/HeadlessHost.h"

namespace rt {
namespace {

/// A leaf with a fixed drawn area, standing in for shapes and pictures.
class Block : public DisplayObject {
  public:
    Block(double w, double h, bool interactive = false) : w_(w), h_(h), interactive_(interactive) {}
    Rect contentBounds() const override { return {0, 0, w_, h_}; }
    bool isInteractive() const override { return interactive_; }

  private:
    double w_, h_;
    bool interactive_;
};

// The handlers write to the caller's `log` by reference and keep a bare pointer to `object`, so
// both must outlive the events. The suffix tells whether the object had a stage at the moment the
// handler ran.
std::vector<std::string> recordStageEvents(DisplayObject* object, std::vector<std::string>& log,
                                           const std::string& name) {
    for (const auto* type : {&Event::ADDED_TO_STAGE, &Event::REMOVED_FROM_STAGE}) {
        object->addListener(*type, [&log, name, object](Event& e) {
            log.push_back(name + ":" + e.type() + (object->stage() ? ":on" : ":off"));
        });
    }
    return log;
}

TEST(DisplayTree, AddingAChildWithAParentMovesIt) {
    auto a = make<Sprite>();
    auto b = make<Sprite>();
    auto child = make<Sprite>();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(child->parent(), b.get());
    EXPECT_TRUE(b->contains(child.get()));
    EXPECT_FALSE(a->contains(child.get()));

    auto second = make<Sprite>();
    b->addChildAt(second, 0);
    EXPECT_EQ(b->getChildIndex(child.get()), 1);
    b->setChildIndex(child.get(), 0);
    EXPECT_EQ(b->getChildAt(0), child.get());
    EXPECT_THROW(a->removeChild(child.get()), std::invalid_argument);
    EXPECT_THROW(child->addChild(b), std::invalid_argument);  // its own ancestor
}

TEST(DisplayTree, RemovedObjectSurvivesWhileHeld) {
    auto parent = make<Sprite>();
    WeakRef<DisplayObject> weak;
    {
        auto child = make<Sprite>();
        weak = WeakRef<DisplayObject>(child.get());
        parent->addChild(child);
    }
    // The parent held the only strong reference; removal hands it back, so the child lives as long
    // as `held`.
    Ref<DisplayObject> held = parent->removeChildAt(0);
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(held->parent(), nullptr);
    held = nullptr;
    EXPECT_TRUE(weak.expired());
}

TEST(DisplayTree, StageEventsReachTheWholeSubtreeOnInsertionAndRemoval) {
    auto stage = make<Stage>(100, 100);
    auto root = make<Sprite>();
    auto leaf = make<Sprite>();
    // Joined while off the stage, so one later addChild has to tell both, parent first.
    root->addChild(leaf);
    std::vector<std::string> log;
    recordStageEvents(root.get(), log, "root");
    recordStageEvents(leaf.get(), log, "leaf");

    stage->addChild(root);
    EXPECT_EQ(log, (std::vector<std::string>{"root:addedToStage:on", "leaf:addedToStage:on"}));
    EXPECT_EQ(leaf->stage(), stage.get());

    log.clear();
    stage->removeChild(root.get());
    // The removal events go out while stage() is still set, hence ":on"; it is null after
    // removeChild has returned.
    EXPECT_EQ(log,
              (std::vector<std::string>{"root:removedFromStage:on", "leaf:removedFromStage:on"}));
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST(DisplayTree, CoordinatesAndBoundsFollowPositionScaleAndScrollRect) {
    auto stage = make<Stage>(200, 200);
    auto outer = make<Sprite>();
    outer->setPosition(10, 20);
    outer->setScale(2);
    auto block = make<Block>(30, 10);
    block->setPosition(5, 5);
    outer->addChild(block);
    stage->addChild(outer);

    // Scale comes before position: x is 10 + 2 * 5 = 20 and y is 20 + 2 * 5 = 30. The block's 30
    // by 10 becomes 60 by 20 in the bounds.
    EXPECT_EQ(block->localToGlobal({0, 0}), (Point{20, 30}));
    EXPECT_EQ(outer->globalToLocal({20, 30}), (Point{5, 5}));
    EXPECT_EQ(outer->getBounds(nullptr), (Rect{20, 30, 60, 20}));
    EXPECT_DOUBLE_EQ(outer->width(), 60);

    outer->setScrollRect(Rect{15, 0, 10, 100});  // shows local x 15..25 at the sprite's origin
    // Local x 10 is 15 in the sprite, less the scroll of 15 gives 0, so it lands on the sprite's
    // own x of 10. The width is the visible 10 times the scale of 2.
    EXPECT_EQ(block->localToGlobal({10, 0}), (Point{10, 30}));
    EXPECT_DOUBLE_EQ(outer->width(), 20);
}

// A 50 by 50 button in the corner of a 100 by 100 stage: presses at 10 or 5 hit it, while points
// at 80 or 90 find only the stage. The art is not interactive, so the button becomes the target in
// its place.
struct PointerFixture : ::testing::Test {
    Ref<Stage> stage = make<Stage>(100, 100);
    Ref<Sprite> button = make<Sprite>();
    Ref<Block> art = make<Block>(50, 50);
    std::vector<std::string> log;

    void SetUp() override {
        button->setName("button");
        button->addChild(art);
        stage->addChild(button);
    }
    // Writes "listener<type:target", which shows both who heard an event and where it began. The
    // cast is valid only for events whose target is a display object.
    void listen(DisplayObject* object, const std::string& type) {
        object->addListener(type, [this, object, type](Event& e) {
            auto* target = static_cast<DisplayObject*>(e.target());
            log.push_back(object->name() + "<" + type + ":" +
                          (target == stage.get() ? "stage" : target->name()));
        });
    }
};

TEST_F(PointerFixture, PicturesPassPressesToTheirContainerAndEventsBubbleToTheStage) {
    stage->setName("stage");
    listen(button.get(), MouseEvent::MOUSE_DOWN);
    listen(stage.get(), MouseEvent::MOUSE_DOWN);
    listen(button.get(), MouseEvent::CLICK);
    stage->pointerDown(10, 10);
    stage->pointerUp(12, 12);
    EXPECT_EQ(log, (std::vector<std::string>{"button<mouseDown:button", "stage<mouseDown:button",
                                             "button<click:button"}));
    log.clear();
    stage->pointerDown(80, 80);  // nothing there: the stage itself
    EXPECT_EQ(log, (std::vector<std::string>{"stage<mouseDown:stage"}));
}

TEST_F(PointerFixture, ReleaseOutsideGivesNoClickButTheStageHearsIt) {
    stage->setName("stage");
    listen(button.get(), MouseEvent::CLICK);
    listen(stage.get(), MouseEvent::MOUSE_UP);
    stage->pointerDown(10, 10);
    stage->pointerUp(90, 90);
    EXPECT_EQ(log, (std::vector<std::string>{"stage<mouseUp:stage"}));
}

TEST_F(PointerFixture, MouseFlagsDecideTheTarget) {
    auto label = make<Block>(50, 50, /*interactive=*/true);
    label->setName("label");
    stage->addChild(label);  // on top of the button
    listen(stage.get(), MouseEvent::MOUSE_DOWN);
    stage->setName("stage");

    stage->pointerDown(5, 5);
    label->setMouseEnabled(false);  // a label with touch off lets the press reach the button
    stage->pointerDown(5, 5);
    stage->removeChild(label.get());

    auto inner = make<Sprite>();
    inner->setName("inner");
    inner->addChild(make<Block>(20, 20));
    button->addChild(inner);
    stage->pointerDown(5, 5);
    button->setMouseChildren(false);  // the subtree's presses go to the button
    stage->pointerDown(5, 5);
    button->setVisible(false);
    stage->pointerDown(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"stage<mouseDown:label", "stage<mouseDown:button",
                                             "stage<mouseDown:inner", "stage<mouseDown:button",
                                             "stage<mouseDown:stage"}));
}

TEST(HeadlessHost, StepsInSixtiethsOfASecondAndRunsFrameEvents) {
    Clock clock;
    HeadlessHost host(50, 50, clock);
    auto sprite = make<Sprite>();
    int frames = 0, renders = 0;
    sprite->addListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    sprite->addListener(Event::RENDER, [&](Event&) { ++renders; });
    host.step(1000);
    EXPECT_EQ(frames, 60);  // enter-frame reaches objects off the stage too
    EXPECT_EQ(clock.now(), 1000);
    host.stage().addChild(sprite);
    host.stage().invalidate();
    // 50 ms are three frames at sixty a second, yet the one invalidate gives a single render.
    host.step(50);
    EXPECT_EQ(renders, 1);  // one render per request, only on the stage
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

/// Takes references to itself while it is destroyed, as teardown code may.
class SelfReferencingOnDestroy : public RefCounted {
  public:
    explicit SelfReferencingOnDestroy(bool* weakWasNull) : weakWasNull_(weakWasNull) {}
    // Runs once the count has reached zero, so lock() must give null; the result goes out through
    // a pointer because the object is gone when the test looks at it.
    ~SelfReferencingOnDestroy() override {
        WeakRef<SelfReferencingOnDestroy> weak(this);
        *weakWasNull_ = weak.lock() == nullptr;
        Ref<SelfReferencingOnDestroy> keep(this);  // must not delete a second time
    }

  private:
    bool* weakWasNull_;
};

TEST(RefCounted, ReferencesTakenDuringDestructionNeitherReviveNorDeleteTwice) {
    bool weakWasNull = false;
    auto object = make<SelfReferencingOnDestroy>(&weakWasNull);
    WeakRef<SelfReferencingOnDestroy> weak(object);
    // Drops the last strong reference, so the destructor runs inside this assignment; `weak` does
    // not hold the object.
    object = nullptr;
    EXPECT_TRUE(weakWasNull);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace rt
