#pragma once
// Golden-image checks: a frame drawn headless is compared with tests/golden/<name>.png. The
// limits sit beside it in <name>.json: {"tolerance": channel difference, "outlierShare": share
// of pixels allowed to differ more, "knownFailure": why a mismatch is expected, or ""}. On a
// mismatch <name>.actual.png and <name>.diff.png go to <build>/golden-out; ZQ_UPDATE_GOLDEN=1
// rewrites the golden instead (and writes default limits where none exist).

#include <gtest/gtest.h>

#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"

/// Loads the packaged fonts (<build>/package/fonts) unless fonts are loaded already.
void loadPackageFonts();

/// The stage drawn by the compositor (packaged fonts loaded first), as a new image.
rt::Ref<rt::BitmapData> renderStage(rt::Stage& stage);

/// Whether `frame` holds exactly the pixels of the plain painter drawing `stage` whole, without
/// the compositor; else where it first differs.
testing::AssertionResult matchesAFullDrawing(const rt::BitmapData& frame, rt::Stage& stage);

/// Whether `frame` matches the golden `name` ("area/name", no extension) within the limits of
/// its data file.
testing::AssertionResult matchesGolden(const rt::BitmapData& frame, const std::string& name);

/// EXPECT_TRUE(matchesGolden(...)).
#define EXPECT_MATCHES_GOLDEN(frame, name) EXPECT_TRUE(matchesGolden((frame), (name)))
