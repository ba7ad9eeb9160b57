/*
 * Builds four sprite layers on the stage with a transparent blocker above them, and keeps a
 * registry of objects by id. Callers go through instance(), add objects to a level by name and
 * look them up later by id. Switching interaction off shows the blocker; switching it on hides it
 * after a short delay. The manager holds references to the stage and its sprites, and takes the
 * sprites off the stage when it goes.
 */
#include "framework/DisplayManager.h"

#include <memory>
#include <stdexcept>

#include "framework/CORE.h"

namespace {
std::unique_ptr<DisplayManager>& manager() {
    static std::unique_ptr<DisplayManager> instance;
    return instance;
}
bool& constructing() {
    static bool allowed = false;
    return allowed;
}
}  // namespace

DisplayManager::DisplayManager() {
    if (!constructing()) {
        throw std::logic_error(
            "DisplayManager can only be accessed through DisplayManager.instance");
    }
    stage_ = rt::Ref<rt::Stage>(&CORE::stage());
    for (const auto* name : {&CORE::LEVEL_1, &CORE::LEVEL_2, &CORE::LEVEL_3, &CORE::LEVEL_4}) {
        auto level = rt::make<rt::Sprite>();
        level->setName(*name);
        // A level is never a touch target itself; the objects on it are.
        level->setMouseEnabled(false);
        stage_->addChild(level);
        levels_[*name] = level;
    }
    blocker_ = rt::make<rt::Sprite>();
    blocker_->setName("blocker");
    blocker_->setVisible(false);
    fitBlocker();
    // Added after the levels so that it lies above them all.
    stage_->addChild(blocker_);
    stageResize_ = stage_->listen(rt::Event::RESIZE, this, &DisplayManager::onStageResize);
}

// Without this the stage would keep the old levels and blocker, and the next manager would add a
// second set. Sprites already detached are skipped.
DisplayManager::~DisplayManager() {
    for (auto& [name, level] : levels_) {
        if (level->parent()) {
            stage_->removeChild(level.get());
        }
    }
    if (blocker_->parent()) {
        stage_->removeChild(blocker_.get());
    }
}

DisplayManager& DisplayManager::instance() {
    if (!manager()) {
        constructing() = true;
        try {
            manager() = std::make_unique<DisplayManager>();
        } catch (...) {
            // The flag must fall on failure too, or the constructor would stay open to direct
            // calls.
            constructing() = false;
            throw;
        }
        constructing() = false;
    }
    return *manager();
}

bool DisplayManager::exists() {
    return static_cast<bool>(manager());
}

void DisplayManager::resetForTests() {
    manager().reset();
}

rt::Sprite& DisplayManager::level(const std::string& name) const {
    auto it = levels_.find(name);
    if (it == levels_.end()) {
        throw std::invalid_argument("Unknown display level " + name);
    }
    return *it->second;
}

rt::DisplayObject* DisplayManager::addObjectToLevel(rt::Ref<rt::DisplayObject> object,
                                                    const std::string& levelName,
                                                    const std::string& id) {
    // Looked up first: an unknown level throws before the registry changes.
    rt::Sprite& target = level(levelName);
    if (!id.empty()) {
        // A repeated id replaces the earlier entry. The registry's reference keeps the object
        // alive even after it leaves its level.
        registry_[id] = object;
    }
    // addChild moves an object that is on a level already, so it always ends on top.
    target.addChild(object);
    return object.get();
}

rt::DisplayObject* DisplayManager::getObject(const std::string& id) const {
    auto it = registry_.find(id);
    return it == registry_.end() ? nullptr : it->second.get();
}

void DisplayManager::setInteractive(bool on) {
    interactive_ = on;
    // Dropping the pending release keeps a block that follows within the delay from being lifted
    // by it, and makes a repeated true restart the wait. Meanwhile interactive() is already true
    // while blocking() still is too.
    release_.cancel();
    if (!on) {
        blocker_->setVisible(true);
        return;
    }
    release_ = rt::Clock::main().callLater(RELEASE_DELAY, [this] { blocker_->setVisible(false); });
}

bool DisplayManager::blocking() const {
    return blocker_->visible();
}

void DisplayManager::fitBlocker() {
    auto& g = blocker_->graphics();
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, stage_->stageWidth(), stage_->stageHeight());
    g.endFill();
}

void DisplayManager::onStageResize(rt::Event&) {
    fitBlocker();
}
