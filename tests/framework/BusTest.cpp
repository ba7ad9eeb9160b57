/*
 * Pins down the dispatch rules of the process-wide event bus: listener order, changes to the
 * listener list during a dispatch, reuse of one event object, payload kinds and errors. Since the
 * bus is a singleton, the fixture resets process state before and after each test, or listeners
 * holding references to a finished test's locals could be called later. Tests register plain
 * callables with addListener, which yields a token for removal, or an object and member function
 * with addEventListener.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/CentralEventSystem.h"
#include "framework/ItemEvent.h"
#include "support/ProcessReset.h"

namespace {

class BusTest : public ::testing::Test {
  protected:
    void SetUp() override { test_support::resetProcessState(); }
    void TearDown() override { test_support::resetProcessState(); }
    CentralEventSystem& bus() { return CentralEventSystem::singleton(); }
};

// A listener owned by an object, as screens register them.
struct Recorder {
    std::vector<std::string> seen;
    void onEvent(ItemEvent& event) { seen.push_back(event.type()); }
};

TEST_F(BusTest, ADispatchWithoutListenersDoesNothing) {
    ItemEvent event("NOBODY");
    // With nobody listening, dispatchEvent still answers true.
    EXPECT_TRUE(bus().dispatchEvent(event));
}

TEST_F(BusTest, ListenersRunInRegistrationOrderAndOnlyOnce) {
    std::vector<int> order;
    Recorder recorder;
    bus().addListener("T", [&](rt::Event&) { order.push_back(1); });
    bus().addEventListener("T", &recorder, &Recorder::onEvent);
    bus().addEventListener("T", &recorder, &Recorder::onEvent);  // no second registration
    bus().addListener("T", [&](rt::Event&) { order.push_back(3); });
    ItemEvent event("T");
    bus().dispatchEvent(event);
    // The recorder keeps its own list, so only the two lambdas show here; its size of 1 shows that
    // the repeated registration was dropped.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(recorder.seen.size(), 1u);
}

TEST_F(BusTest, AListenerRemovedDuringADispatchStillRunsInIt) {
    int bCalls = 0;
    rt::ListenerToken b = 0;
    // Captures b by reference because the token is assigned on the next statement, after this
    // lambda is made. This listener stays registered, so the second dispatch removes the same
    // token again, which must do no harm.
    bus().addListener("T", [&](rt::Event&) { bus().removeListener("T", b); });
    b = bus().addListener("T", [&](rt::Event&) { ++bCalls; });
    ItemEvent first("T");
    bus().dispatchEvent(first);
    // The dispatch works on the listeners it began with: b, removed by the listener before it,
    // still gets this event and misses the next.
    EXPECT_EQ(bCalls, 1);
    ItemEvent second("T");
    bus().dispatchEvent(second);
    EXPECT_EQ(bCalls, 1);
}

TEST_F(BusTest, AListenerAddedDuringADispatchRunsFromTheNext) {
    int added = 0;
    bool registered = false;
    bus().addListener("T", [&](rt::Event&) {
        // Without the flag each dispatch would register one more listener.
        if (!registered) {
            registered = true;
            bus().addListener("T", [&](rt::Event&) { ++added; });
        }
    });
    ItemEvent first("T");
    bus().dispatchEvent(first);
    EXPECT_EQ(added, 0);
    ItemEvent second("T");
    bus().dispatchEvent(second);
    EXPECT_EQ(added, 1);
}

// An event class of its own, to check that a repeated dispatch keeps the class.
class ScoreEvent : public ItemEvent {
  public:
    using ItemEvent::ItemEvent;
    // Listeners take a ScoreEvent&, and a repeated dispatch hands them a clone. The clone
    // inherited from ItemEvent knows nothing of this class, so each event subclass needs its own
    // override.
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<ScoreEvent>(type(), data);
    }
};

struct ScoreListener {
    // Addresses kept for comparison, not for access: a copy need not outlive its dispatch.
    std::vector<const rt::Event*> received;
    std::vector<int> payloads;
    void onScore(ScoreEvent& event) {
        received.push_back(&event);
        payloads.push_back(std::get<int>(event.data));
    }
};

TEST_F(BusTest, TheSameEventDispatchedTwiceReachesListenersAsCopiesOfItsClass) {
    ScoreListener first, second;
    bus().addEventListener("SCORE", &first, &ScoreListener::onScore);
    bus().addEventListener("SCORE", &second, &ScoreListener::onScore);
    ScoreEvent event("SCORE", 7, true, true);
    bus().dispatchEvent(event);
    bus().dispatchEvent(event);
    EXPECT_EQ(first.payloads, (std::vector<int>{7, 7}));
    EXPECT_EQ(second.payloads, (std::vector<int>{7, 7}));
    // The first dispatch passes the caller's own object, the second a copy with the same payload,
    // 7.
    EXPECT_EQ(first.received[0], &event);
    EXPECT_NE(first.received[1], &event);
}

TEST_F(BusTest, CloneKeepsTypeAndPayloadWithBothFlagsFalse) {
    ItemEvent event("REPLY", nlohmann::json{{"code", 1}}, true, true);
    auto copy = event.clone();
    auto* item = dynamic_cast<ItemEvent*>(copy.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type(), "REPLY");
    EXPECT_EQ(std::get<nlohmann::json>(item->data)["code"], 1);
    // Both flags were true on the original; clone carries over the type and data alone.
    EXPECT_FALSE(item->bubbles());
    EXPECT_FALSE(item->cancelable());
}

TEST_F(BusTest, PayloadsCarryEachKind) {
    ItemEvent none("A");
    ItemEvent text("B", std::string("hello"));
    ItemEvent pair("C", StatusId{1, 42});
    // An event made without a payload holds monostate, so a reader can tell it from an empty
    // string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(none.data));
    EXPECT_EQ(std::get<std::string>(text.data), "hello");
    EXPECT_EQ(std::get<StatusId>(pair.data), (StatusId{1, 42}));
}

TEST_F(BusTest, AListenerErrorEndsTheDispatchAndReachesTheCaller) {
    int later = 0;
    bus().addListener("T", [](rt::Event&) { throw std::runtime_error("listener failed"); });
    bus().addListener("T", [&](rt::Event&) { ++later; });
    ItemEvent event("T");
    // The exception passes through dispatchEvent uncaught, so the listener registered after the
    // failing one does not run.
    EXPECT_THROW(bus().dispatchEvent(event), std::runtime_error);
    EXPECT_EQ(later, 0);
}

TEST_F(BusTest, ASecondBusIsRefused) {
    // Makes sure the singleton exists, so that the local object below is the second bus.
    bus();
    try {
        CentralEventSystem second;
        FAIL() << "constructed a second bus";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "Error: CentralEventSystem can only be accessed through "
                     "CentralEventSystem.singleton");
    }
}

}  // namespace
