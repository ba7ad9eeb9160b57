#include "runtime/platform/GamesSdk.h"

#include "runtime/core/Resets.h"
#include "runtime/platform/NoGamesSdk.h"

namespace rt {

IGamesSdk& GamesSdk::main() {
    if (replacement_) {
        return *replacement_;
    }
    // Never destroyed: objects torn down at exit may still reach it.
    static NoGamesSdk* sdk = new NoGamesSdk();
    return *sdk;
}

void GamesSdk::setMain(IGamesSdk* sdk) {
    replacement_ = sdk;
}

namespace {

const Resets reset{ResetStage::StandIns, [] { GamesSdk::setMain(nullptr); }};

}  // namespace

}  // namespace rt
