/*
 * Puts a fake or stub behind seven service slots, moves two game values and both clocks off their
 * start, calls the shared reset once and checks that none of it is left. The services are compared
 * by address: after the reset, main() must no longer return the local object. The values are
 * compared with their start numbers. The locals live until the test ends, so a slot that kept one
 * would point at a dead object in the next test.
 */
#include <gtest/gtest.h>

#include "framework/GameValues.h"
#include "model/DeviceClock.h"
#include "model/SectionNavigator.h"
#include "runtime/core/Clock.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Reachability.h"
#include "runtime/platform/GamesSdk.h"
#include "runtime/platform/LinkOpener.h"
#include "runtime/platform/SocialSdk.h"
#include "runtime/store/EncryptedStore.h"
#include "support/FakeEncryptedStore.h"
#include "support/FakeGamesSdk.h"
#include "support/FakeHttpClient.h"
#include "support/FakeLinkOpener.h"
#include "support/FakeReachability.h"
#include "support/FakeSocialSdk.h"
#include "support/ProcessReset.h"
#include "support/StubNavigator.h"

namespace {

// Each service registers its own reset: none of them may be missed.
TEST(ProcessReset, PutsEveryStandInBackAndTheGameValuesToTheirStart) {
    rt::FakeHttpClient http;
    rt::FakeReachability network{true};
    rt::FakeEncryptedStore store;
    rt::FakeGamesSdk games;
    rt::FakeSocialSdk social;
    rt::FakeLinkOpener links;
    test_support::StubNavigator navigator;
    rt::HttpClient::setMain(&http);
    rt::Reachability::setMain(&network);
    rt::EncryptedStore::setMain(&store);
    rt::GamesSdk::setMain(&games);
    rt::SocialSdk::setMain(&social);
    rt::LinkOpener::setMain(&links);
    SectionNavigator::setMain(&navigator);
    GameValues::currGameType = 3;
    GameValues::onlinePlayers = 12;
    DeviceClock::setEpochAtStart(1000);
    // Clock and epoch are both moved off zero, so the zero checks at the end cannot pass just
    // because nothing had changed.
    rt::Clock::main().advanceBy(250);

    test_support::resetProcessState();

    EXPECT_NE(&rt::HttpClient::main(), &http);
    EXPECT_NE(&rt::Reachability::main(), &network);
    EXPECT_NE(&rt::EncryptedStore::main(), &store);
    EXPECT_NE(&rt::GamesSdk::main(), &games);
    EXPECT_NE(&rt::SocialSdk::main(), &social);
    EXPECT_NE(&rt::LinkOpener::main(), &links);
    EXPECT_NE(&SectionNavigator::main(), &navigator);
    EXPECT_EQ(GameValues::currGameType, 2);
    EXPECT_EQ(GameValues::onlinePlayers, 0);
    EXPECT_EQ(rt::Clock::main().now(), 0);
    EXPECT_EQ(DeviceClock::nowMillis(), 0);
}

}  // namespace
