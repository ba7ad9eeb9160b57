#pragma once
// The games-service provider (Android): signs the player in through the games SDK and hands
// the player's id and name to the sign-in screen. Its SDK also serves the achievements, which
// do nothing while no GooglePlay exists.

#include <vector>

#include "controllers/ISocialGame.h"
#include "model/UserModel.h"
#include "runtime/core/Signal.h"
#include "runtime/platform/GamesSdk.h"

class GooglePlay : public ISocialGame {
  public:
    /// Takes the games SDK (it serves the achievements from now on) and the model's user.
    GooglePlay();
    ~GooglePlay() override;

    void registerEvents(ILoginSection& loginSection) override;
    /// Starts the SDK's sign-in, stores the type "gp" and shows text 27 on the overlay.
    void login() override;

    /// Unlocks achievement `n` of the achievements table (MainModel::getAchievment).
    static void unlockAchievement(int n);
    /// Adds `steps` to achievement `n` of the achievements table.
    static void incrementAchievement(int n, int steps = 1);

  private:
    void onSignedIn();
    void onSignInFailed();
    void onSignedOut();
    /// Closes the overlay and shows text 3.
    void refuse();

    rt::IGamesSdk& games_;
    rt::Ref<UserModel> user_;
    rt::WeakRef<ILoginSection> loginSection_;
    std::vector<rt::ScopedConnection> subscriptions_;

    /// The SDK of the GooglePlay alive now, if any.
    static inline rt::IGamesSdk* achievements_ = nullptr;
};
