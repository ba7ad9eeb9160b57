#include "runtime/platform/SocialSdk.h"

#include "runtime/core/Resets.h"
#include "runtime/platform/NoSocialSdk.h"

namespace rt {

ISocialSdk& SocialSdk::main() {
    if (replacement_) {
        return *replacement_;
    }
    // Never destroyed: objects torn down at exit may still reach it.
    static NoSocialSdk* sdk = new NoSocialSdk();
    return *sdk;
}

void SocialSdk::setMain(ISocialSdk* sdk) {
    replacement_ = sdk;
}

namespace {

const Resets reset{ResetStage::StandIns, [] { SocialSdk::setMain(nullptr); }};

}  // namespace

}  // namespace rt
