#pragma once
// The steps every screen fixture takes to start the game headless, around the fakes it puts in
// place of the platform's services.

#include <memory>
#include <string>

#include "runtime/host/HeadlessHost.h"

namespace test_support {

/// A headless host `width` by `height` pixels taken as a screen of system `os`: the device
/// measured from it and CORE on its stage.
std::unique_ptr<rt::HeadlessHost> openScreen(int width, int height,
                                             const std::string& os = "Linux");

/// What start-up gives before the model starts: server addresses where nothing listens, the
/// packaged style sheet, fonts and texts.
void loadStartupData();

/// The packaged background over the whole stage on CORE's first level, as the screens have it.
void addBackground(const rt::Stage& stage);

}  // namespace test_support
