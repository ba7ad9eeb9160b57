#pragma once
// The navigator: makes each section on its first visit, keeps it, and moves from the current
// section to another while touch input is blocked.

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/SectionDefinition.h"
#include "runtime/core/Registration.h"

namespace rt {
class Event;
}

class SectionManager {
  public:
    /// Refused once the navigator exists: use instance().
    SectionManager();
    ~SectionManager();

    static SectionManager& instance();

    /// Adds a row; declaring a class again replaces its row.
    static void declareSection(SectionDefinition definition);
    template <class T>
    static void declareSection(const std::string& level, const std::string& path,
                               std::function<void(Section&)> initObj = {},
                               bool keepInMemory = true) {
        declareSection(SectionDefinition::of<T>(level, path, std::move(initObj), keepInMemory));
    }

    /// A request for a section by path or class (the direction is set before).
    static void gotoo(const std::string& path);
    static void gotoo(std::type_index type);

    /// The section's instance, null while it was never shown; undeclared ones throw.
    static Section* getSection(const std::string& path);
    static Section* getSection(std::type_index type);
    /// Path of the current section; "" before the first.
    static std::string getCurrentSectionPath();

    static const std::string& flow();
    static void setFlow(const std::string& flow);
    static const std::string& direction();
    static void setDirection(const std::string& direction);

    static Section* currentSection();
    /// The section last asked for.
    static Section* gotoSection();

    /// A fresh navigator with an empty table (tests).
    static void resetForTests();

  private:
    const SectionDefinition& row(const std::string& path) const;
    const SectionDefinition& row(std::type_index type) const;
    static std::invalid_argument notFound(const std::string& section);
    void request(const SectionDefinition& definition);
    Section& instanceOf(const SectionDefinition& definition);
    void place(Section& target);
    void finishRunning();
    void startTransition();
    void afterDataStep();
    void withoutDataStep();
    void putOnLevel(Section& section);
    void removeFromLevel(Section& section);
    void onDataComplete(rt::Event& event);
    void onInComplete(rt::Event& event);
    void onOutComplete(rt::Event& event);

    std::map<std::type_index, SectionDefinition> table_;
    std::map<std::type_index, rt::Ref<Section>> instances_;
    // A section may be kept past the navigator (a tween, a pending reply): it stops calling it.
    std::vector<rt::Registration> sectionEvents_;
    Section* current_ = nullptr;
    Section* target_ = nullptr;
    // The transition under way: the section current when it began, its target, the one waited
    // on for its data step, the one leaving and the one arriving, and how it moves.
    Section* old_ = nullptr;
    Section* incoming_ = nullptr;
    Section* awaitingData_ = nullptr;
    Section* leaving_ = nullptr;
    Section* arriving_ = nullptr;
    bool arrived_ = false;
    bool swipe_ = true;
    std::string transitionDirection_;
    std::string flow_;
    std::string direction_;
};
