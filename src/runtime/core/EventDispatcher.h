#pragma once
// Dispatches events to listeners registered by type.
// A listener is identified by its owner and member function (or by the token returned for a
// plain function), so registering the same one twice keeps it once and removing an unknown one
// does nothing. Owners that are RefCounted are held weakly: a destroyed owner is never called.
// Dispatch calls the listeners registered when it began, in registration order; one removed
// meanwhile still runs in that dispatch, one added runs from the next. A listener's exception
// ends the dispatch and reaches the caller. listen() gives the scoped form: the listener is
// removed when the returned handle goes.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"

namespace rt {

using ListenerToken = std::uint64_t;

class EventDispatcher : public RefCounted {
  public:
    EventDispatcher() = default;

    template <class Owner, class E>
    void addEventListener(const std::string& type, Owner* owner, void (Owner::*method)(E&)) {
        add(type, listenerOf(owner, method));
    }

    template <class Owner, class E>
    void removeEventListener(const std::string& type, Owner* owner, void (Owner::*method)(E&)) {
        remove(type, keyOf(owner, method));
    }

    /// addEventListener held by the returned handle. Each handle holds a listener of its own,
    /// so a handle given a new registration of the same method swaps one for the other.
    template <class Owner, class E>
    [[nodiscard]] Registration listen(const std::string& type, Owner* owner,
                                      void (Owner::*method)(E&)) {
        Listener listener = listenerOf(owner, method);
        listener.key += "#" + std::to_string(nextToken_++);
        std::string key = listener.key;
        add(type, std::move(listener));
        return removal(type, std::move(key));
    }
    /// addListener held by the returned handle.
    [[nodiscard]] Registration listen(const std::string& type, std::function<void(Event&)> fn);

    /// Registers a plain function; the token removes it.
    ListenerToken addListener(const std::string& type, std::function<void(Event&)> fn);
    void removeListener(const std::string& type, ListenerToken token);

    bool hasEventListener(const std::string& type) const;

    /// Sends `event` to this object's listeners (display objects add bubbling). Returns false
    /// when a listener prevented the default action.
    virtual bool dispatchEvent(Event& event);

  protected:
    /// Calls this object's own listeners for the event as the current target.
    void notifyListeners(Event& event);
    static void setTarget(Event& event, EventDispatcher* target) { event.target_ = target; }
    /// Hooks for objects that broadcast some event types (frame events).
    virtual void listenerAdded(const std::string&) {}
    virtual void listenersEmptied(const std::string&) {}

  private:
    struct Listener {
        std::string key;
        std::function<void(Event&)> call;
        WeakRef<RefCounted> owner;  // set for RefCounted owners: the listener goes with them
        bool owned = false;
    };
    using Slot = std::shared_ptr<Listener>;

    template <class Owner, class M>
    static std::string keyOf(Owner* owner, M method) {
        std::string key(sizeof(owner) + sizeof(method), '\0');
        std::memcpy(key.data(), &owner, sizeof(owner));
        std::memcpy(key.data() + sizeof(owner), &method, sizeof(method));
        return key + typeid(M).name();
    }
    template <class Owner, class E>
    static Listener listenerOf(Owner* owner, void (Owner::*method)(E&)) {
        static_assert(std::is_base_of_v<Event, E>, "listeners take an Event");
        Listener listener;
        listener.key = keyOf(owner, method);
        listener.call = [owner, method](Event& event) {
            auto* typed = dynamic_cast<E*>(&event);
            if (!typed) {
                throw std::logic_error("listener for '" + event.type() +
                                       "' expects another event class");
            }
            (owner->*method)(*typed);
        };
        if constexpr (std::is_base_of_v<RefCounted, Owner>) {
            listener.owner = WeakRef<RefCounted>(static_cast<RefCounted*>(owner));
            listener.owned = true;
        }
        return listener;
    }
    void add(const std::string& type, Listener listener);
    void remove(const std::string& type, const std::string& key);
    Registration removal(const std::string& type, std::string key);

    std::unordered_map<std::string, std::vector<Slot>> listeners_;
    ListenerToken nextToken_ = 1;
};

}  // namespace rt
