/*
 * Pins down what listeners can rely on when an event is dispatched: order, removal, lifetime,
 * nesting, errors and cancelling. Listeners append to a log that lives in the test, and the
 * expected logs show both who ran and in what order. Method listeners are tied to an owner that
 * the dispatcher does not keep alive, while handles and scopes end plain callbacks too. Several
 * tests dispatch the same event twice, with a cleared log between, to show what a change does to
 * the next round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/EventDispatcher.h"

namespace rt {
namespace {

// A listener owner for the tests. It is reference counted so that weak references can tell when it
// is gone, and it borrows the log, which must outlive it.
struct Recorder : RefCounted {
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void on(Event& e) { log->push_back(name + ":" + e.type()); }
    void other(Event&) { log->push_back(name + ":other"); }
};

TEST(EventDispatcher, CallsListenersInRegistrationOrderAndKeepsDuplicatesOnce) {
    std::vector<std::string> log;
    auto dispatcher = make<EventDispatcher>();
    auto a = make<Recorder>(&log, "a");
    auto b = make<Recorder>(&log, "b");
    dispatcher->addEventListener("go", b.get(), &Recorder::on);
    dispatcher->addEventListener("go", a.get(), &Recorder::on);
    dispatcher->addEventListener("go", b.get(), &Recorder::on);     // same listener: kept once
    dispatcher->addEventListener("go", b.get(), &Recorder::other);  // another method: another one
    Event event("go");
    dispatcher->dispatchEvent(event);
    EXPECT_EQ(log, (std::vector<std::string>{"b:go", "a:go", "b:other"}));
    EXPECT_EQ(event.target(), dispatcher.get());

    log.clear();
    // A registration is identified by owner and method together, so removing a method that was not
    // added for this owner leaves its other one in place.
    dispatcher->removeEventListener("go", a.get(), &Recorder::other);  // never registered
    dispatcher->removeEventListener("go", b.get(), &Recorder::on);
    dispatcher->dispatchEvent(event);
    EXPECT_EQ(log, (std::vector<std::string>{"a:go", "b:other"}));
}

TEST(EventDispatcher, SetIsFixedWhenTheDispatchBegins) {
    auto dispatcher = make<EventDispatcher>();
    std::vector<std::string> log;
    // Captured by reference and filled in after the first listener is added but before the
    // dispatch, so that listener reads the real token when it runs.
    ListenerToken second = 0;
    dispatcher->addListener("go", [&](Event&) {
        log.push_back("first");
        dispatcher->removeListener("go", second);  // still runs in this dispatch
        dispatcher->addListener("go", [&](Event&) { log.push_back("added"); });
    });
    second = dispatcher->addListener("go", [&](Event&) { log.push_back("second"); });
    Event event("go");
    dispatcher->dispatchEvent(event);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    dispatcher->dispatchEvent(event);
    // This round adds another "added" listener, which again waits for the next dispatch, so the
    // name appears once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, ReentrantDispatchRunsNestedListenersSynchronously) {
    auto dispatcher = make<EventDispatcher>();
    std::vector<std::string> log;
    dispatcher->addListener("outer", [&](Event&) {
        log.push_back("outer-begin");
        Event inner("inner");
        dispatcher->dispatchEvent(inner);
        log.push_back("outer-end");
    });
    dispatcher->addListener("inner", [&](Event&) { log.push_back("inner"); });
    Event outer("outer");
    dispatcher->dispatchEvent(outer);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST(EventDispatcher, WeakOwnersAreNotKeptAliveNorCalledAfterDestruction) {
    std::vector<std::string> log;
    auto dispatcher = make<EventDispatcher>();
    WeakRef<Recorder> weak;
    {
        auto gone = make<Recorder>(&log, "gone");
        weak = WeakRef<Recorder>(gone);
        dispatcher->addEventListener("go", gone.get(), &Recorder::on);
    }
    // The local reference was the last one, so expiry here proves that registering took no strong
    // reference.
    EXPECT_TRUE(weak.expired());
    Event event("go");
    dispatcher->dispatchEvent(event);
    EXPECT_TRUE(log.empty());
    // The dead owner's entry does not count as a listener, even though nobody removed it.
    EXPECT_FALSE(dispatcher->hasEventListener("go"));
}

TEST(EventDispatcher, HeldListenersEndWithTheirHandle) {
    std::vector<std::string> log;
    auto dispatcher = make<EventDispatcher>();
    auto a = make<Recorder>(&log, "a");
    Event event("go");
    Registration method = dispatcher->listen("go", a.get(), &Recorder::on);
    Registration plain = dispatcher->listen("go", [&](Event&) { log.push_back("plain"); });
    {
        // This handle's block ends right after the dispatch, which removes its listener. The later
        // logs therefore hold no "a:other".
        Registration scoped = dispatcher->listen("go", a.get(), &Recorder::other);
        dispatcher->dispatchEvent(event);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a:go", "plain", "a:other"}));

    log.clear();
    // The new registration goes to the end of the list and the assignment ends the old one, so
    // "a:go" now comes after "plain".
    method = dispatcher->listen("go", a.get(), &Recorder::on);  // swapped, not doubled
    Registration moved = std::move(plain);
    // Moving hands the registration over: the source turns inactive, yet its listener still runs
    // in the next dispatch because the new handle holds it.
    EXPECT_FALSE(plain.active());
    dispatcher->dispatchEvent(event);
    EXPECT_EQ(log, (std::vector<std::string>{"plain", "a:go"}));

    method.reset();
    moved.reset();
    EXPECT_FALSE(dispatcher->hasEventListener("go"));
    // A handle that outlives its dispatcher ends nothing.
    Registration late = dispatcher->listen("go", a.get(), &Recorder::on);
    dispatcher = nullptr;
    late.reset();
}

// The total traces the scope's life: 1 from the first call, nothing for the 10 after the reset,
// 100 from the callback bound afterwards, and nothing once the scope is destroyed, so 101.
TEST(CallbackScope, BoundCallbacksDoNothingOnceTheScopeEnds) {
    int calls = 0;
    std::function<void(int)> kept;
    {
        CallbackScope scope;
        kept = scope.bind([&calls](int n) { calls += n; });
        kept(1);
        scope.reset();
        kept(10);
        kept = scope.bind([&calls](int n) { calls += 100 * n; });
        kept(1);
    }
    kept(1);
    EXPECT_EQ(calls, 101);
}

TEST(EventDispatcher, ListenerExceptionEndsTheDispatchAndReachesTheCaller) {
    auto dispatcher = make<EventDispatcher>();
    bool laterRan = false;
    dispatcher->addListener("go", [](Event&) { throw std::runtime_error("boom"); });
    dispatcher->addListener("go", [&](Event&) { laterRan = true; });
    Event event("go");
    // The dispatcher does not swallow the error: it leaves through dispatchEvent, and listeners
    // further down the list are skipped.
    EXPECT_THROW(dispatcher->dispatchEvent(event), std::runtime_error);
    EXPECT_FALSE(laterRan);
}

TEST(EventDispatcher, PreventDefaultOnlyForCancelableEvents) {
    auto dispatcher = make<EventDispatcher>();
    dispatcher->addListener("go", [](Event& e) { e.preventDefault(); });
    Event cancelable("go", false, true);
    Event plain("go");
    // The return value is false when a listener prevented the default. The plain event ignores the
    // same call and still gives true.
    EXPECT_FALSE(dispatcher->dispatchEvent(cancelable));
    EXPECT_TRUE(dispatcher->dispatchEvent(plain));
}

}  // namespace
}  // namespace rt
