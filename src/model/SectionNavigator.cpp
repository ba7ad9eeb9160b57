/*
 * Passes section reads and moves on to CORE, unless setMain() has named a replacement for main()
 * to return.
 */
#include "model/SectionNavigator.h"

#include "framework/CORE.h"
#include "runtime/core/Resets.h"

std::string SectionNavigator::currentPath() const {
    return CORE::getCurrentSectionPath();
}

void SectionNavigator::gotoSection(const std::string& path, const std::string& direction) {
    CORE::gotoSection(path, direction);
}

SectionNavigator& SectionNavigator::main() {
    // Made on the first call and without state of its own, so switching back loses nothing.
    static SectionNavigator viaCore;
    return replacement_ ? *replacement_ : viaCore;
}

namespace {

const rt::Resets reset{rt::ResetStage::StandIns, [] { SectionNavigator::setMain(nullptr); }};

}  // namespace
