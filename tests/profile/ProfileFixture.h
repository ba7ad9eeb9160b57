#pragma once
// A started game on a headless screen for the profile: device measured from the screen, the
// package's style sheet, fonts, texts and art, a started model whose network, store and
// game-server link are fakes, the real navigator with the profile and stand-ins for the
// screens around it, the calendar fixed in 2026, and the clock at 0, stepped by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controllers/UserController.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/SectionDirection.h"
#include "framework/SectionFlow.h"
#include "model/DeviceClock.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Package.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/image/PictureView.h"
#include "services/Red5Conn.h"
#include "support/ProcessReset.h"
#include "support/ScreenFixture.h"
#include "support/SlidingSection.h"
#include "view/game/online/Game.h"
#include "view/sections/profile/ProfileSection.h"

namespace profile_test {

using test_support::Elsewhere;

/// 1 July 2026, 12:00 UTC.
constexpr std::int64_t JULY_2026_MS = 1782907200000;

class ProfileFixture : public test_support::ScreenFixture {
  protected:
    void SetUp() override { startOn(320, 480); }

    /// Starts afresh on a screen `width` by `height` pixels, the player signed in on "home".
    void startOn(int width, int height) {
        startGame({.width = width,
                   .height = height,
                   .beforeModel = [] { DeviceClock::setEpochAtStart(JULY_2026_MS); },
                   .sections =
                       [] {
                           CORE::declareSection<Elsewhere<0>>(CORE::LEVEL_2, "home");
                           CORE::declareSection<ProfileSection>(CORE::LEVEL_3, "profile");
                           CORE::declareSection<Elsewhere<1>>(CORE::LEVEL_3, "username");
                       },
                   .player = signIn,
                   .first = "home"});
    }

    /// A press and release at a rectangle's centre, the rectangle in the profile's device units.
    void tapAt(const PointM& r) {
        const double x = (r.x + r.width / 2) * Device::ratio;
        const double y = (r.y + r.height / 2) * Device::ratio;
        host().press(x, y);
        step(20);
        host().release(x, y);
        step(20);
    }

    ProfileSection& profile() { return *CORE::getSection<ProfileSection>(); }

    /// A player with a record in every figure.
    void fillRecord() {
        UserModel& player = user();
        player.name = "Ana Maria Sousa";
        player.level = 7;
        player.score = 48250;
        player.currentMonthScore = 3120;
        player.bestMonthScore = 9870;
        player.ranking = 1234;
        player.bestRanking = 87;
        player.gamesPlayed = 12;
        player.gamesWon = 3;
        player.gamesPercent = 0.456;
        player.trophiesGame = std::vector<int>{2, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0};
        player.trophiesGameTotal = 6;
        player.trophiesMonth = std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        player.trophiesMonthTotal = 1;
        player.scoreHistory = {1200, 2400, 1800, 3600, 5200, 4100, 3120, 0, 0, 0, 0, 0};
    }

  private:
    static void signIn(UserModel& player) {
        player.id = 77;
        player.name = "Guest1234567";
        player.type = UserController::GUEST;
        player.userLoggedIn = true;
        player.userLogingIn = false;
    }
};

}  // namespace profile_test
