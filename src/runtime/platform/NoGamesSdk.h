#pragma once
// The games SDK of a platform without a games service (this desktop build): reports itself
// unsupported, has no player, does nothing and raises nothing.

#include "runtime/platform/GamesSdk.h"

namespace rt {

class NoGamesSdk : public IGamesSdk {
  public:
    bool isSupported() const override { return false; }
    void signIn() override {}
    std::string currentPlayerName() const override { return ""; }
    std::string currentPlayerId() const override { return ""; }
    void unlockAchievement(const std::string&) override {}
    void incrementAchievement(const std::string&, int) override {}
};

}  // namespace rt
