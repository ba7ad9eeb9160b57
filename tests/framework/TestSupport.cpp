/*
 * Resets the process state before a test's host is made and again before that host is destroyed.
 */
#include "TestSupport.h"

#include "support/ProcessReset.h"
#include "support/ScreenStart.h"

void FrameworkTest::SetUp() {
    startHost();
}

void FrameworkTest::TearDown() {
    test_support::resetProcessState();
    host_.reset();
}

void FrameworkTest::startHost(int width, int height, const std::string& os) {
    test_support::resetProcessState();
    host_ = test_support::openScreen(width, height, os);
}
