/*
 * Runs section changes as a small state machine driven by the events the sections dispatch. A
 * request finds the table row, makes or reuses the instance, ends a running transition, places the
 * target and starts its data step. When the data is complete the old section leaves; the new one
 * arrives beside it in a swipe, or after it in the normal flow. The pointers leaving_, arriving_
 * and awaitingData_ say which events still count, so each must be set before the call that may
 * dispatch its event.
 */
#include "framework/SectionManager.h"

#include <memory>

#include "framework/CORE.h"
#include "framework/SectionFlow.h"
#include "runtime/core/Tween.h"

namespace {
std::unique_ptr<SectionManager>& navigator() {
    static std::unique_ptr<SectionManager> instance;
    return instance;
}
// Opens the public constructor only while instance() runs it; make_unique could not reach a
// private one.
bool& constructing() {
    static bool allowed = false;
    return allowed;
}
}  // namespace

SectionManager::SectionManager()
    : flow_(SectionFlow::NORMAL), direction_(SectionDirection::NORMAL) {
    if (!constructing()) {
        throw std::logic_error(
            "SectionManager can only be accessed through SectionManager.instance");
    }
}

SectionManager::~SectionManager() = default;

SectionManager& SectionManager::instance() {
    if (!navigator()) {
        constructing() = true;
        navigator() = std::make_unique<SectionManager>();
        constructing() = false;
    }
    return *navigator();
}

void SectionManager::resetForTests() {
    navigator().reset();
}

void SectionManager::declareSection(SectionDefinition definition) {
    auto& table = instance().table_;
    // Copied first, so that the key does not refer into the definition being moved from.
    std::type_index type = definition.type;
    table.insert_or_assign(type, std::move(definition));
}

std::invalid_argument SectionManager::notFound(const std::string& section) {
    return std::invalid_argument("Section " + section +
                                 " not found. Use addSection() to add the section to the "
                                 "navigation engine.");
}

// Paths are not keys: if two classes declare the same path, the first in the type order of the map
// is found.
const SectionDefinition& SectionManager::row(const std::string& path) const {
    for (const auto& [type, definition] : table_) {
        if (definition.path == path) {
            return definition;
        }
    }
    throw notFound(path);
}

const SectionDefinition& SectionManager::row(std::type_index type) const {
    auto it = table_.find(type);
    if (it == table_.end()) {
        throw notFound(SectionDefinition::nameOf(type.name()));
    }
    return it->second;
}

void SectionManager::gotoo(const std::string& path) {
    auto& manager = instance();
    manager.request(manager.row(path));
}

void SectionManager::gotoo(std::type_index type) {
    auto& manager = instance();
    manager.request(manager.row(type));
}

Section* SectionManager::getSection(const std::string& path) {
    auto& manager = instance();
    auto it = manager.instances_.find(manager.row(path).type);
    return it == manager.instances_.end() ? nullptr : it->second.get();
}

Section* SectionManager::getSection(std::type_index type) {
    auto& manager = instance();
    auto it = manager.instances_.find(manager.row(type).type);
    return it == manager.instances_.end() ? nullptr : it->second.get();
}

// In the normal flow this is still the old section's path until the new one has arrived.
std::string SectionManager::getCurrentSectionPath() {
    auto& manager = instance();
    for (const auto& [type, section] : manager.instances_) {
        if (section.get() == manager.current_) {
            return manager.table_.at(type).path;
        }
    }
    return "";
}

const std::string& SectionManager::flow() {
    return instance().flow_;
}

void SectionManager::setFlow(const std::string& flow) {
    instance().flow_ = flow;
}

const std::string& SectionManager::direction() {
    return instance().direction_;
}

void SectionManager::setDirection(const std::string& direction) {
    instance().direction_ = direction;
}

Section* SectionManager::currentSection() {
    return instance().current_;
}

Section* SectionManager::gotoSection() {
    return instance().target_;
}

// The instance is stored last, so an exception from create, construct() or initObj leaves no
// half-made section behind, and the next request makes it again. Events dispatched during those
// steps are not heard, as listening starts after them.
Section& SectionManager::instanceOf(const SectionDefinition& definition) {
    auto it = instances_.find(definition.type);
    if (it != instances_.end()) {
        return *it->second;
    }
    rt::Ref<Section> section = definition.create();
    section->construct();
    if (definition.initObj) {
        definition.initObj(*section);
    }
    sectionEvents_.push_back(
        section->listen(Section::EVENT_INIT_DATA_COMPLETE, this, &SectionManager::onDataComplete));
    sectionEvents_.push_back(section->listen(Section::EVENT_TRANSITION_IN_COMPLETE, this,
                                             &SectionManager::onInComplete));
    sectionEvents_.push_back(section->listen(Section::EVENT_TRANSITION_OUT_COMPLETE, this,
                                             &SectionManager::onOutComplete));
    Section& made = *section;
    instances_.emplace(definition.type, std::move(section));
    return made;
}

void SectionManager::request(const SectionDefinition& definition) {
    Section& target = instanceOf(definition);
    const bool running = leaving_ || arriving_ || awaitingData_;
    // Must be worked out before target_ is overwritten on the next line.
    const bool onItsWay = running && &target == target_;
    target_ = &target;
    // A section already on its way keeps sliding: asking for it again (a game that leaves for
    // home while home arrives, the back key during a game) must not cut its slide short.
    if (&target == current_ || onItsWay) {
        return;
    }
    // No queue: a request during a transition first brings the running one to its end.
    if (running) {
        finishRunning();
        // Reached when requests alternate. While A gives way to B in the normal flow, asking for A
        // returns above but sets target_ to A; asking for B then no longer counts as on its way,
        // and finishing the run has already made B current.
        if (&target == current_) {
            return;
        }
    }
    place(target);
    CORE::setInteractive(false);
    startTransition();
}

// Puts a kept section on the side it must enter from. With a stage width of 800 and direction
// "left", a section parked at -800 by an earlier departure jumps to 800, while one already at 800
// stays there.
void SectionManager::place(Section& target) {
    double width = CORE::stage().stageWidth();
    if (direction_ == SectionDirection::NORMAL) {
        target.setX(0);
    } else if (direction_ == SectionDirection::LEFT) {
        if (target.x() < 0) {
            target.setX(width);
        }
    } else if (direction_ == SectionDirection::RIGHT) {
        if (target.x() > 0) {
            target.setX(-width);
        }
    }
}

void SectionManager::finishRunning() {
    // Cleared first, so that a late data event from the abandoned step is ignored by
    // onDataComplete().
    awaitingData_ = nullptr;
    // The departure must end before the arrival: in the normal flow its completion event is what
    // puts the arriving section on its level, and the parent check below depends on that.
    if (leaving_) {
        double width = CORE::stage().stageWidth();
        rt::Tweener::main().killTweensOf(leaving_);
        // Uses the direction saved when the transition began, because direction_ may already have
        // been set for the next request.
        leaving_->setX(transitionDirection_ == SectionDirection::LEFT ? -width : width);
        leaving_->transitionOutComplete();
    }
    if (arriving_) {
        // Kept in a local because onInComplete() clears arriving_ during the call below.
        Section* arriving = arriving_;
        rt::Tweener::main().killTweensOf(arriving);
        if (arriving->parent()) {
            arriving->transitionInComplete();
        } else {
            arriving_ = nullptr;  // its data step never finished: it was not shown
        }
    }
}

void SectionManager::startTransition() {
    Section& target = *target_;
    old_ = current_;
    incoming_ = &target;
    leaving_ = nullptr;
    arriving_ = &target;
    arrived_ = false;
    swipe_ = flow_ != SectionFlow::NORMAL;
    transitionDirection_ = direction_;
    // The first section has nothing to replace, so it is current from the start rather than on
    // arrival.
    if (!old_) {
        current_ = &target;
    }
    // Set before the call because the default data step completes inside onInitData(), and
    // onDataComplete() would otherwise drop the event.
    awaitingData_ = &target;
    try {
        target.onInitData();
    } catch (...) {
        // The data step and the hooks run within it failed: move without the data step.
        awaitingData_ = nullptr;
        withoutDataStep();
    }
}

void SectionManager::onDataComplete(rt::Event& event) {
    if (event.target() != awaitingData_) {
        return;
    }
    // Cleared before moving on, so a second completion from the same section does not start the
    // move twice.
    awaitingData_ = nullptr;
    afterDataStep();
}

void SectionManager::afterDataStep() {
    Section& target = *arriving_;
    if (!old_) {
        putOnLevel(target);
        target.beforeTransitionIn();
        return;
    }
    // Set before the hook: a section that does not slide completes its departure within this call,
    // and onOutComplete() accepts only the section in leaving_.
    leaving_ = old_;
    old_->beforeTransitionOut();
    // In the normal flow nothing more happens here; onOutComplete() brings the target in.
    if (swipe_) {
        putOnLevel(target);
        target.beforeTransitionIn();
    }
}

void SectionManager::withoutDataStep() {
    Section* target = incoming_;
    // Restored from incoming_, since an arrival that finished before the failure has cleared
    // arriving_.
    arriving_ = target;
    if (!old_) {
        putOnLevel(*target);
        target->beforeTransitionIn();
        return;
    }
    if (swipe_) {
        putOnLevel(*target);
        // The failure may have come after the old section had already gone. onOutComplete() has
        // then made the target current, and the departure is not run again.
        if (current_ == old_) {
            leaving_ = old_;
            old_->beforeTransitionOut();
        }
        target->beforeTransitionIn();
        return;
    }
    leaving_ = old_;
    old_->onTransitionOut();
}

void SectionManager::onOutComplete(rt::Event& event) {
    if (event.target() != leaving_) {
        return;
    }
    Section* left = leaving_;
    // Cleared before the rest, so that an arrival completing from here on sees no departure
    // pending and can close the transition.
    leaving_ = nullptr;
    removeFromLevel(*left);
    // In a swipe the two slides may end in either order, and the later one clears arriving_. If
    // the departure ends first, current_ changes here and onInComplete() does the clearing; if the
    // arrival ended first, arrived_ is already true and it is done here.
    if (swipe_) {
        current_ = incoming_;
        if (arrived_) {
            // The new section arrived first: input comes back from now.
            arriving_ = nullptr;
            CORE::setInteractive(true);
        }
        return;
    }
    putOnLevel(*arriving_);
    arriving_->beforeTransitionIn();
}

void SectionManager::onInComplete(rt::Event& event) {
    if (event.target() != arriving_) {
        return;
    }
    arrived_ = true;
    // A swipe leaves current_ to onOutComplete(), so the old section stays current until it is off
    // its level.
    if (!swipe_) {
        current_ = arriving_;
    }
    if (!leaving_) {
        arriving_ = nullptr;
    }
}

void SectionManager::putOnLevel(Section& section) {
    for (const auto& [type, instance] : instances_) {
        if (instance.get() == &section) {
            // The level is read from the table each time, so declaring the class again takes
            // effect the next time the section is shown. The row exists because instances are made
            // only from rows, and rows are replaced but not erased.
            CORE::addObjectToLevel(rt::Ref<rt::DisplayObject>(&section), table_.at(type).level);
            return;
        }
    }
}

// The reference in instances_ keeps the section alive off the stage, ready for its next visit.
void SectionManager::removeFromLevel(Section& section) {
    if (auto* parent = section.parent()) {
        parent->removeChild(&section);
    }
}
