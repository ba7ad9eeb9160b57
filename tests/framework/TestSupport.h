#pragma once
// A clean framework for each test: fresh clock, tweens, singletons and a headless stage whose
// device is measured from the given screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/host/HeadlessHost.h"

class FrameworkTest : public ::testing::Test {
  protected:
    /// Resets everything and makes a host with a stage of `width` by `height` pixels, the
    /// device measured as that screen of an Android ("Linux") system.
    void startHost(int width = 320, int height = 480, const std::string& os = "Linux");
    void SetUp() override;
    void TearDown() override;

    rt::HeadlessHost& host() { return *host_; }
    rt::Stage& stage() { return host_->stage(); }

  private:
    std::unique_ptr<rt::HeadlessHost> host_;
};
