#include "runtime/platform/LinkOpener.h"

#include "runtime/core/Resets.h"
#include "runtime/platform/XdgLinkOpener.h"

namespace rt {

ILinkOpener& LinkOpener::main() {
    if (replacement_) {
        return *replacement_;
    }
    // Never destroyed: objects torn down at exit may still reach it.
    static XdgLinkOpener* opener = new XdgLinkOpener();
    return *opener;
}

void LinkOpener::setMain(ILinkOpener* opener) {
    replacement_ = opener;
}

namespace {

const Resets reset{ResetStage::StandIns, [] { LinkOpener::setMain(nullptr); }};

}  // namespace

}  // namespace rt
