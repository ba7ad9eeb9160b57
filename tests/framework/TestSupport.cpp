#include "TestSupport.h"

#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/StartupFailure.h"
#include "framework/StyleManager.h"
#include "model/MainModel.h"
#include "model/Utils.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/core/Package.h"
#include "runtime/core/Tween.h"
#include "runtime/host/HostInfo.h"

void FrameworkTest::resetAll() {
    CORE::resetForTests();
    MainModel::resetForTests();
    Utils::resetForTests();
    CentralEventSystem::resetForTests();
    StyleManager::resetForTests();
    StartupFailure::resetForTests();
    Device::resetForTests();
    rt::NativeApplication::instance().reset();
    rt::Tweener::main().reset();
    rt::Clock::main().reset();
    rt::Package::setRoot(ZQ_PACKAGE_DIR);
}

void FrameworkTest::SetUp() {
    startHost();
}

void FrameworkTest::TearDown() {
    resetAll();
    host_.reset();
}

void FrameworkTest::startHost(int width, int height, const std::string& os) {
    resetAll();
    host_ = std::make_unique<rt::HeadlessHost>(width, height);
    rt::HostInfo::current() = {os, width, height};
    Device::detectDevice();
    CORE::resetForTests(host_->stageRef());
}
