#pragma once
// The four display levels on the stage, the input blocker above them, and the registry of
// named display objects.

#include <map>
#include <string>

#include "runtime/core/Clock.h"
#include "runtime/core/Registration.h"
#include "runtime/display/Sprite.h"

class DisplayManager {
  public:
    /// Refused once the manager exists: use instance().
    DisplayManager();
    ~DisplayManager();

    /// Made on first use, which must come after CORE::init.
    static DisplayManager& instance();
    /// Whether the first use has happened.
    static bool exists();

    /// Registers the object under `id` (when not empty) and puts it on top of `level`.
    rt::DisplayObject* addObjectToLevel(rt::Ref<rt::DisplayObject> object, const std::string& level,
                                        const std::string& id = "");
    rt::DisplayObject* getObject(const std::string& id) const;
    rt::Sprite& level(const std::string& name) const;

    bool interactive() const { return interactive_; }
    /// False blocks input at once; true gives it back 15 ms after the last assignment.
    void setInteractive(bool on);
    /// Whether the blocker takes every touch now.
    bool blocking() const;

    static constexpr rt::Millis RELEASE_DELAY = 15;

    /// Drops the manager; the next use makes a new one (tests).
    static void resetForTests();

  private:
    void fitBlocker();
    void onStageResize(rt::Event& event);

    rt::Ref<rt::Stage> stage_;
    std::map<std::string, rt::Ref<rt::Sprite>> levels_;
    rt::Ref<rt::Sprite> blocker_;
    std::map<std::string, rt::Ref<rt::DisplayObject>> registry_;
    bool interactive_ = true;
    rt::ScopedCall release_;
    rt::Registration stageResize_;
};
