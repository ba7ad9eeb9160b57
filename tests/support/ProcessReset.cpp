/*
 * Returns process-wide state to a known start, so that one test does not leak into the next.
 * resetProcessState() clears the game state first and the replaceable services second, so whatever
 * the first step tears down still finds the test's services in place.
 */
#include "support/ProcessReset.h"

#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/StartupFailure.h"
#include "framework/StyleManager.h"
#include "framework/TivelCore.h"
#include "init/resources/R.h"
#include "model/DeviceClock.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"
#include "model/Utils.h"
#include "runtime/core/Clock.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/core/Package.h"
#include "runtime/core/Tween.h"
#include "runtime/image/PictureView.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Reachability.h"
#include "runtime/platform/GamesSdk.h"
#include "runtime/platform/LinkOpener.h"
#include "runtime/platform/SocialSdk.h"
#include "runtime/store/EncryptedStore.h"
#include "services/Red5Conn.h"
#include "view/game/Game.h"

namespace test_support {

void resetGameState() {
    // The screens go before the model they show.
    CORE::resetForTests();
    MainModel::resetForTests();
    Utils::resetForTests();
    CentralEventSystem::resetForTests();
    StyleManager::resetForTests();
    TivelCore::resetForTests();
    R::resetForTests();
    StartupFailure::resetForTests();
    Device::resetForTests();
    rt::NativeApplication::instance().reset();
    rt::Tweener::main().reset();
    rt::Clock::main().reset();
    DeviceClock::setEpochAtStart(0);
    // Undoes any other package root a test has set.
    rt::Package::setRoot(ZQ_PACKAGE_DIR);
    Game::currGameType = 2;
    Game::onlinePlayers = 0;
}

void resetPlatformServices() {
    // Fakes are often members of a fixture, so a pointer left in one of these slots would dangle
    // once the fixture is destroyed. The same goes for the connection factory, whose lambda holds
    // a pointer to the object that made it.
    SectionNavigator::setMain(nullptr);
    Red5Conn::setConnectionFactory({});
    rt::PictureView::setLoader({});
    rt::EncryptedStore::setMain(nullptr);
    rt::Reachability::setMain(nullptr);
    rt::HttpClient::setMain(nullptr);
    rt::GamesSdk::setMain(nullptr);
    rt::SocialSdk::setMain(nullptr);
    rt::LinkOpener::setMain(nullptr);
}

void resetProcessState() {
    resetGameState();
    resetPlatformServices();
}

}  // namespace test_support
