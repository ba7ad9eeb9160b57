#include "runtime/platform/GamesSdk.h"

#include "runtime/platform/NoGamesSdk.h"

namespace rt {

IGamesSdk& GamesSdk::main() {
    if (replacement_) {
        return *replacement_;
    }
    static NoGamesSdk sdk;
    return sdk;
}

void GamesSdk::setMain(IGamesSdk* sdk) {
    replacement_ = sdk;
}

}  // namespace rt
