/*
 * Carries one occurrence from a dispatcher to its listeners. The type and the two flags are fixed
 * at construction, while the targets and the prevented and stopped marks change during dispatch.
 * Listeners set the marks through the public methods; the code that raised the event can then read
 * them.
 */
#pragma once
// Base event: a type string, the target and current target, and a cancellable default action.

#include <memory>
#include <string>

namespace rt {

class EventDispatcher;

class Event {
  public:
    static inline const std::string ADDED = "added";
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED = "removed";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string RENDER = "render";
    static inline const std::string RESIZE = "resize";
    static inline const std::string COMPLETE = "complete";
    static inline const std::string CHANGE = "change";
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string EXITING = "exiting";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    // Virtual so that a subclass copy held as the std::unique_ptr<Event> from clone() is destroyed
    // completely.
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Without effect unless the event was made cancelable, so a sender need not check that flag
    // again.
    void preventDefault() {
        if (cancelable_) {
            defaultPrevented_ = true;
        }
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }

    void stopPropagation() { propagationStopped_ = true; }
    bool isPropagationStopped() const { return propagationStopped_; }

    /// A copy of this event for re-dispatch; subclasses with fields override it.
    virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }

  private:
    // The targets have no public setter; friendship lets the dispatcher write them.
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    bool defaultPrevented_ = false;
    bool propagationStopped_ = false;
    // Plain pointers that own nothing: an event kept after dispatch does not keep its target
    // alive.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace rt
