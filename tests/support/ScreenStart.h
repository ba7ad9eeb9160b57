#pragma once
// The steps every screen fixture takes to start the game headless, around the fakes it puts in
// place of the platform's services.

#include <memory>
#include <string>

#include "framework/TivelCore.h"
#include "runtime/host/HeadlessHost.h"

namespace test_support {

/// A headless host `width` by `height` pixels taken as a screen of system `os`: the device
/// measured from it and CORE on its stage.
std::unique_ptr<rt::HeadlessHost> openScreen(int width, int height,
                                             const std::string& os = "Linux");

/// Server addresses where nothing listens.
LaunchParameters nowhereSettings();

/// What start-up gives before the model starts: the launch `settings`, the packaged style
/// sheet, fonts and texts.
void loadStartupData(const LaunchParameters& settings = nowhereSettings());

/// The packaged background over the whole stage on CORE's first level, as the screens have it.
void addBackground(const rt::Stage& stage);

}  // namespace test_support
