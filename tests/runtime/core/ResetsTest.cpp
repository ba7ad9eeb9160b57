/*
 * Checks that running one reset stage calls the callbacks registered for it and leaves the other
 * stage's alone, using a shared list of names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Resets.h"

namespace rt {
namespace {

// The list is created on first use, so callbacks registered during static initialisation need not
// depend on its order.
std::vector<std::string>& ran() {
    static std::vector<std::string> names;
    return names;
}

// Registered as a service's file does, before main.
const Resets screens{ResetStage::Screens, [] { ran().push_back("screens"); }};
const Resets standIns{ResetStage::StandIns, [] { ran().push_back("stand-ins"); }};
const Resets moreScreens{ResetStage::Screens, [] { ran().push_back("more screens"); }};

TEST(Resets, RunsEveryResetOfTheStageAskedAndNoOther) {
    ran().clear();
    Resets::run(ResetStage::Screens);
    EXPECT_THAT(ran(), testing::UnorderedElementsAre("screens", "more screens"));

    ran().clear();
    Resets::run(ResetStage::StandIns);
    EXPECT_EQ(ran(), (std::vector<std::string>{"stand-ins"}));
}

}  // namespace
}  // namespace rt
