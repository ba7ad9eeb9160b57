/*
 * Runs the registered resets stage by stage, screens first and the runtime last, then sets the
 * package root again, so it is the build's whatever those stages did to it.
 */
#include "support/ProcessReset.h"

#include "runtime/core/Package.h"
#include "runtime/core/Resets.h"

namespace test_support {

void resetGameState() {
    for (auto stage : {rt::ResetStage::Screens, rt::ResetStage::Model, rt::ResetStage::Framework,
                       rt::ResetStage::Runtime}) {
        rt::Resets::run(stage);
    }
    rt::Package::setRoot(ZQ_PACKAGE_DIR);
}

void resetPlatformServices() {
    rt::Resets::run(rt::ResetStage::StandIns);
}

void resetProcessState() {
    resetGameState();
    resetPlatformServices();
}

}  // namespace test_support
