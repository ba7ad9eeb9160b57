#pragma once
// Golden-image checks: a frame drawn headless is compared with tests/golden/<name>.png within a
// small per-channel tolerance. On a mismatch <name>.actual.png and <name>.diff.png are written
// beside the golden; ZQ_UPDATE_GOLDEN=1 rewrites the golden instead.

#include <gtest/gtest.h>

#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"

/// Loads the packaged fonts (<build>/package/fonts) unless fonts are loaded already.
void loadPackageFonts();

/// The stage drawn by the compositor (packaged fonts loaded first), as a new image.
rt::Ref<rt::BitmapData> renderStage(rt::Stage& stage);

/// Whether `frame` matches the golden `name` ("area/name", no extension): same size and no
/// channel of any pixel further than `tolerance` from the golden's.
testing::AssertionResult matchesGolden(const rt::BitmapData& frame, const std::string& name,
                                       int tolerance = 3);

/// EXPECT_TRUE(matchesGolden(...)).
#define EXPECT_MATCHES_GOLDEN(frame, name) EXPECT_TRUE(matchesGolden((frame), (name)))
