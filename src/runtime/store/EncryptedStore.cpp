/*
 * Picks the store anew at each call, so setting or clearing a replacement takes effect at the next
 * main(), while the file store keeps the folder found at its first use.
 */
#include "runtime/store/EncryptedStore.h"

#include "runtime/core/Resets.h"
#include "runtime/store/EncryptedFileStore.h"

namespace rt {

IEncryptedStore& EncryptedStore::main() {
    if (replacement_) {
        return *replacement_;
    }
    static EncryptedFileStore store(EncryptedFileStore::defaultDirectory());
    return store;
}

void EncryptedStore::setMain(IEncryptedStore* store) {
    replacement_ = store;
}

namespace {

const Resets reset{ResetStage::StandIns, [] { EncryptedStore::setMain(nullptr); }};

}  // namespace

}  // namespace rt
