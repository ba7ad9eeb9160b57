/*
 * Defines the shared game values and registers a framework-stage reset that puts back their
 * starting numbers.
 */
#include "framework/GameValues.h"

#include "runtime/core/Resets.h"

int GameValues::currGameType = 2;
int GameValues::onlinePlayers = 0;

namespace {

const rt::Resets reset{rt::ResetStage::Framework, [] {
                           GameValues::currGameType = 2;
                           GameValues::onlinePlayers = 0;
                       }};

}  // namespace
