/*
 * Keeps the latest start-up failure as one text, which is empty until stop() runs and so doubles
 * as the stopped flag, and asks the application to exit with a failure status.
 */
#include "framework/StartupFailure.h"

#include <iostream>

#include "runtime/core/NativeApplication.h"
#include "runtime/core/Resets.h"

namespace {
// Built at the first call, so static initialisers in other files can use it whatever their order.
std::string& lastMessage() {
    static std::string message;
    return message;
}
}  // namespace

void StartupFailure::stop(const std::string& file, const std::string& why) {
    lastMessage() = "Start-up stopped: " + file + ": " + why;
    std::cerr << lastMessage() << std::endl;
    rt::NativeApplication::instance().exit(EXIT_STATUS);
}

bool StartupFailure::stopped() {
    return !lastMessage().empty();
}

const std::string& StartupFailure::message() {
    return lastMessage();
}

void StartupFailure::resetForTests() {
    lastMessage().clear();
}

namespace {

const rt::Resets reset{rt::ResetStage::Framework, &StartupFailure::resetForTests};

}  // namespace
