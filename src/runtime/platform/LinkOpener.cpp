#include "runtime/platform/LinkOpener.h"

#include "runtime/platform/XdgLinkOpener.h"

namespace rt {

ILinkOpener& LinkOpener::main() {
    if (replacement_) {
        return *replacement_;
    }
    static XdgLinkOpener opener;
    return opener;
}

void LinkOpener::setMain(ILinkOpener* opener) {
    replacement_ = opener;
}

}  // namespace rt
