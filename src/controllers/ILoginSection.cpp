/*
 * Stores texts as bytes in the encrypted store and reads them back.
 */
#include "controllers/ILoginSection.h"

#include <cstdint>
#include <vector>

#include "runtime/store/EncryptedStore.h"

void ILoginSection::saveItem(const std::string& key, const std::string& value) {
    // "gp" is stored as "gp4" and an empty value as "4". Loading cuts exactly one byte, so
    // dataVersion must stay below 10.
    const std::string stored = value + std::to_string(dataVersion);
    rt::EncryptedStore::main().setItem(key,
                                       std::vector<std::uint8_t>(stored.begin(), stored.end()));
}

std::string ILoginSection::loadItem(const std::string& key) {
    const auto stored = rt::EncryptedStore::main().getItem(key);
    if (!stored || stored->empty()) {
        return "";
    }
    // The final digit is the data version; it is dropped, not compared.
    return std::string(stored->begin(), stored->end() - 1);
}
