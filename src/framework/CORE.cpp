/*
 * Keeps two shared references, the stage and the global file group, and hands the other calls on
 * to the settings, navigation and display classes. init() fills both; until then globalLoader()
 * throws, and so do stage() and the size readers unless a test reset supplied a stage. hasStage()
 * can be asked at any time.
 */
#include "framework/CORE.h"

#include <stdexcept>

#include "framework/Device.h"
#include "framework/DisplayManager.h"
#include "framework/DocumentRoot.h"
#include "framework/TivelCore.h"
#include "framework/Trace.h"
#include "framework/Version.h"
#include "runtime/core/BulkLoader.h"
#include "runtime/core/Resets.h"

namespace {
// A function-local static is built at its first use, so static initialisers in other files can
// call this in any order.
rt::Ref<rt::Stage>& keptStage() {
    static rt::Ref<rt::Stage> stage;
    return stage;
}
rt::Ref<rt::BulkLoader>& globalGroup() {
    static rt::Ref<rt::BulkLoader> group;
    return group;
}
}  // namespace

CORE::CORE() {
    throw std::logic_error("CORE cannot be instantiated");
}

void CORE::init(DocumentRoot& root, std::function<void()> handler) {
    // The stage is kept first, so code run from TivelCore::init can already read it;
    // globalLoader() still throws until the last line here has made the group.
    keptStage() = rt::Ref<rt::Stage>(root.stage());
    trace("[ Version ] " + Version::shortText());
    TivelCore::init(std::move(handler), root);
    globalGroup() = rt::make<rt::BulkLoader>(LOADER_GLOBAL);
}

rt::Stage& CORE::stage() {
    if (!keptStage()) {
        throw std::logic_error("CORE.stage is read before CORE.init");
    }
    return *keptStage();
}

bool CORE::hasStage() {
    return static_cast<bool>(keptStage());
}

// With 1280 pixels, f 2 and ratio 1.25 this gives 1280 / 2 / 1.25 = 512 design units;
// stageWidthDevice() leaves f out and gives 1024.
double CORE::stageWidthDef() {
    return double(stage().stageWidth()) / Device::f / Device::ratio;
}

double CORE::stageHeightDef() {
    return double(stage().stageHeight()) / Device::f / Device::ratio;
}

double CORE::stageWidthDevice() {
    return double(stage().stageWidth()) / Device::ratio;
}

double CORE::stageHeightDevice() {
    return double(stage().stageHeight()) / Device::ratio;
}

TivelCore& CORE::settings() {
    return TivelCore::properties();
}

rt::BulkLoader& CORE::globalLoader() {
    if (!globalGroup()) {
        throw std::logic_error("The global file group is used before CORE.init");
    }
    return *globalGroup();
}

bool CORE::interactive() {
    return DisplayManager::instance().interactive();
}

void CORE::setInteractive(bool on) {
    DisplayManager::instance().setInteractive(on);
}

void CORE::gotoSection(const std::string& path, const std::string& direction) {
    SectionManager::setDirection(direction);
    SectionManager::gotoo(path);
}

Section* CORE::getSection(const std::string& path) {
    return SectionManager::getSection(path);
}

std::string CORE::getCurrentSectionPath() {
    return SectionManager::getCurrentSectionPath();
}

rt::DisplayObject* CORE::addObjectToLevel(rt::Ref<rt::DisplayObject> object,
                                          const std::string& level, const std::string& id) {
    return DisplayManager::instance().addObjectToLevel(std::move(object), level, id);
}

rt::DisplayObject* CORE::getObject(const std::string& id) {
    if (!DisplayManager::exists()) {
        return nullptr;
    }
    return DisplayManager::instance().getObject(id);
}

void CORE::resetForTests(rt::Ref<rt::Stage> stage) {
    SectionManager::resetForTests();
    DisplayManager::resetForTests();
    TivelCore::resetForTests();
    backSection.clear();
    globalGroup() = nullptr;
    // The stage is replaced last, so the resets above still find the old one; null leaves
    // hasStage() false.
    keptStage() = std::move(stage);
}

namespace {

const rt::Resets reset{rt::ResetStage::Screens, [] { CORE::resetForTests(); }};

}  // namespace
