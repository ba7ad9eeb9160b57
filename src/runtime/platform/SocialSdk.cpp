#include "runtime/platform/SocialSdk.h"

#include "runtime/platform/NoSocialSdk.h"

namespace rt {

ISocialSdk& SocialSdk::main() {
    if (replacement_) {
        return *replacement_;
    }
    static NoSocialSdk sdk;
    return sdk;
}

void SocialSdk::setMain(ISocialSdk* sdk) {
    replacement_ = sdk;
}

}  // namespace rt
