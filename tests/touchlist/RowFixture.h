/*
 * Prepares the process for a test on ranking rows and makes the records to fill them with. SetUp()
 * resets everything, then loads what a row needs to lay out its text; TearDown() resets again.
 * Derived fixtures that override either one have to call it too.
 */
#pragma once
// Ranking rows at a chosen scale factor, with the package's fonts and style sheet and a fresh
// bus; records are RankedUserModels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/StyleManager.h"
#include "model/MainModel.h"
#include "model/vo/RankedUserModel.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Package.h"
#include "runtime/raster/Fonts.h"
#include "support/Golden.h"
#include "support/PackageData.h"
#include "support/ProcessReset.h"

class RowFixture : public testing::Test {
  protected:
    // The factor is process-wide, so it has to be set before the rows are made.
    void useScale(int f) { Device::f = f; }

    void SetUp() override {
        test_support::resetProcessState();
        // Comes after the reset, which puts the game's statics back.
        useScale(1);
        test_support::loadAppFonts();
        // A failed assertion here ends SetUp() and skips the test body, so no row is measured
        // without its fonts.
        ASSERT_TRUE(rt::Fonts::loaded()) << "no packaged fonts";
        auto sheet = rt::Package::readText("assets/StyleSheet.css");
        ASSERT_TRUE(sheet) << "no packaged style sheet";
        StyleManager::init(*sheet);
    }

    void TearDown() override { test_support::resetProcessState(); }

    /// A ranking-table record.
    static std::shared_ptr<RankedUserModel> tableRecord(int id, int pos, int level,
                                                        const std::string& name, double score) {
        return std::make_shared<RankedUserModel>(id, pos, level, 0, name, score);
    }
    /// A round-ranking record with its correct answers out of answers given.
    static std::shared_ptr<RankedUserModel> roundRecord(int id, int pos, const std::string& name,
                                                        double score, double correct,
                                                        double answers) {
        // The constructor takes answers before correct, the reverse of this helper's parameters.
        return std::make_shared<RankedUserModel>(id, pos, 1, 0, name, score, 0, 0, answers, correct,
                                                 0, true);
    }
    static std::shared_ptr<RankedUserModel> own(std::shared_ptr<RankedUserModel> record) {
        // Changes the record passed in and returns the same pointer, so callers may ignore the
        // result.
        record->setMe();
        return record;
    }
};
