/*
 * Builds a headless world for a test and drops it afterwards: leftover process state goes first,
 * then host, screen info, device and CORE follow in that order.
 */
#include "TestSupport.h"

#include "framework/CORE.h"
#include "framework/Device.h"
#include "runtime/host/HostInfo.h"
#include "support/ProcessReset.h"

void FrameworkTest::SetUp() {
    startHost();
}

void FrameworkTest::TearDown() {
    test_support::resetProcessState();
    host_.reset();
}

void FrameworkTest::startHost(int width, int height, const std::string& os) {
    test_support::resetProcessState();
    host_ = std::make_unique<rt::HeadlessHost>(width, height);
    rt::HostInfo::current() = {os, width, height};
    Device::detectDevice();
    CORE::resetForTests(host_->stageRef());
}
