/*
 * Stores listeners per event type under string keys and calls them in registration order. Member
 * functions, plain functions and scoped handles all end in add() and remove(), which also drive
 * the listenerAdded and listenersEmptied hooks. A dispatch works on a snapshot of the list, so
 * listeners may register or remove others while it runs, and entries whose owner has died are
 * swept out afterwards.
 */
#include "runtime/core/EventDispatcher.h"

#include <algorithm>

namespace rt {

void EventDispatcher::add(const std::string& type, Listener listener) {
    auto& slots = listeners_[type];
    for (const auto& slot : slots) {
        if (slot->key == listener.key) {
            return;
        }
    }
    slots.push_back(std::make_shared<Listener>(std::move(listener)));
    listenerAdded(type);
}

void EventDispatcher::remove(const std::string& type, const std::string& key) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) {
        return;
    }
    auto& slots = it->second;
    auto found = std::find_if(slots.begin(), slots.end(),
                              [&](const Slot& slot) { return slot->key == key; });
    if (found == slots.end()) {
        return;
    }
    slots.erase(found);
    if (slots.empty()) {
        // The type is erased before the hook runs, so hasEventListener() already answers false
        // inside it.
        listeners_.erase(it);
        listenersEmptied(type);
    }
}

Registration EventDispatcher::removal(const std::string& type, std::string key) {
    // Held weakly because the handle may outlive the dispatcher; removal then does nothing.
    return Registration([self = WeakRef<EventDispatcher>(this), type, key = std::move(key)] {
        if (auto dispatcher = self.lock()) {
            dispatcher->remove(type, key);
        }
    });
}

Registration EventDispatcher::listen(const std::string& type, std::function<void(Event&)> fn) {
    return removal(type, "#" + std::to_string(addListener(type, std::move(fn))));
}

ListenerToken EventDispatcher::addListener(const std::string& type,
                                           std::function<void(Event&)> fn) {
    ListenerToken token = nextToken_++;
    Listener listener;
    // The first token is 1, giving the key "#1"; listen() and removeListener() rebuild the same
    // text to find the entry.
    listener.key = "#" + std::to_string(token);
    listener.call = std::move(fn);
    add(type, std::move(listener));
    return token;
}

void EventDispatcher::removeListener(const std::string& type, ListenerToken token) {
    remove(type, "#" + std::to_string(token));
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // Keeps this object alive if a listener releases the last other reference to it during the
    // dispatch.
    Ref<EventDispatcher> keep(this);
    event.target_ = this;
    notifyListeners(event);
    return !event.isDefaultPrevented();
}

void EventDispatcher::notifyListeners(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) {
        return;
    }
    // The set is fixed when the dispatch begins; removal during it still lets a listener run.
    std::vector<Slot> snapshot = it->second;
    event.currentTarget_ = this;
    bool ownerGone = false;
    for (const auto& slot : snapshot) {
        if (slot->owned && slot->owner.expired()) {
            ownerGone = true;
            continue;
        }
        slot->call(event);
    }
    if (ownerGone) {
        // Looked up afresh, since listeners may have added or erased types during the loop and
        // left `it` invalid.
        auto again = listeners_.find(event.type());
        if (again != listeners_.end()) {
            std::erase_if(again->second,
                          [](const Slot& s) { return s->owned && s->owner.expired(); });
            if (again->second.empty()) {
                listeners_.erase(again);
                listenersEmptied(event.type());
            }
        }
    }
}

}  // namespace rt
