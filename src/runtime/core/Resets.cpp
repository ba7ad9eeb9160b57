#include "runtime/core/Resets.h"

#include <utility>
#include <vector>

namespace rt {

namespace {

// Made on first use: the registrars run during static initialisation, in any file order.
std::vector<std::pair<ResetStage, void (*)()>>& registered() {
    static std::vector<std::pair<ResetStage, void (*)()>> resets;
    return resets;
}

}  // namespace

Resets::Resets(ResetStage stage, void (*reset)()) {
    registered().emplace_back(stage, reset);
}

void Resets::run(ResetStage stage) {
    for (const auto& [at, reset] : registered()) {
        if (at == stage) {
            reset();
        }
    }
}

}  // namespace rt
