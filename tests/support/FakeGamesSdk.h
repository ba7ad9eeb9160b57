#pragma once
// Scriptable games SDK for tests: the test sets the current player and raises the SDK's events
// itself through the signals (signedIn.dispatch()); achievement calls are recorded.

#include "runtime/platform/GamesSdk.h"

#include <vector>

namespace rt {

class FakeGamesSdk : public IGamesSdk {
  public:
    bool isSupported() const override { return supported; }
    void signIn() override { ++signIns; }
    std::string currentPlayerName() const override { return playerName; }
    std::string currentPlayerId() const override { return playerId; }
    void unlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    void incrementAchievement(const std::string& id, int steps) override {
        incremented.push_back({id, steps});
    }

    struct Increment {
        std::string id;
        int steps = 0;
        bool operator==(const Increment&) const = default;
    };

    bool supported = true;
    std::string playerName;
    std::string playerId;
    int signIns = 0;
    std::vector<std::string> unlocked;
    std::vector<Increment> incremented;
};

}  // namespace rt
