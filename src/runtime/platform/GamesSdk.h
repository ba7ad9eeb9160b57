#pragma once
// The games-services SDK: sign-in, the current player, and achievements. Sign-in answers later
// through the signals. `GamesSdk::main()` is the process-wide SDK; tests put a fake in its
// place.

#include "runtime/core/Signal.h"

#include <string>

namespace rt {

class IGamesSdk {
  public:
    virtual ~IGamesSdk() = default;

    /// Whether the service works on this device; when not, every call does nothing.
    virtual bool isSupported() const = 0;
    virtual void signIn() = 0;
    /// The signed-in player's display name and id; "" when nobody is signed in.
    virtual std::string currentPlayerName() const = 0;
    virtual std::string currentPlayerId() const = 0;
    virtual void unlockAchievement(const std::string& id) = 0;
    virtual void incrementAchievement(const std::string& id, int steps) = 0;

    Signal<> signedIn;
    /// Carries the SDK's reason.
    Signal<const std::string&> signInFailed;
    Signal<> signedOut;
    Signal<> authTokenLoaded;
    Signal<const std::string&> authTokenFailed;
};

/// The process-wide games SDK: this platform's own, made on first use, unless a replacement is
/// set.
class GamesSdk {
  public:
    static IGamesSdk& main();
    /// Puts `sdk` in place of the default (nullptr puts the default back). The caller keeps
    /// ownership and must reset it before the replacement dies.
    static void setMain(IGamesSdk* sdk);

  private:
    static inline IGamesSdk* replacement_ = nullptr;
};

}  // namespace rt
