/*
 * Points the process-wide singletons at fakes owned by the fixture, starts the model, and records
 * bus events for the tests to check. A test drives the model directly or by replying through the
 * fake client, then reads the outcome from the model, the navigator or the log. The log hears
 * nothing until a test calls watch(), which has to come after SetUp has reset the process. The
 * fakes are handed over by address, so they have to outlive their use by the singletons.
 */
#pragma once
// A fresh model for each test: bus, core, model and utilities reset, the fake HTTP client and
// reachability in place, a stub navigator, the runtime clock at 0 and the device clock at a
// known date.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "model/DeviceClock.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"
#include "model/UserModel.h"
#include "model/Utils.h"
#include "runtime/core/Clock.h"
#include "runtime/display/Stage.h"
#include "support/FakeEncryptedStore.h"
#include "support/FakeHttpClient.h"
#include "support/FakeLoading.h"
#include "support/FakeReachability.h"
#include "support/ProcessReset.h"
#include "support/StubNavigator.h"

namespace model_test {

/// 2024-06-15 12:00:00 UTC.
inline constexpr std::int64_t kStartMillis = 1718452800000;

using test_support::FakeLoading;
using test_support::StubNavigator;

/// Every bus event of the watched types, in arrival order.
class BusLog {
  public:
    struct Entry {
        std::string type;
        EventData data;
    };

    // The listener captures this log by address, so the log must neither move nor die while the
    // listener can still be called.
    void watch(const std::string& type) {
        CentralEventSystem::singleton().addListener(type, [this](rt::Event& event) {
            // The cast to a reference throws std::bad_cast if a plain event is dispatched under a
            // watched type.
            const auto& item = dynamic_cast<const ZulmoEvent&>(event);
            entries.push_back({item.type(), item.data});
            // Keeps a copy that outlasts the dispatch. release() gives up the clone's ownership
            // and the shared pointer takes it over; the static cast relies on clone() keeping the
            // event's class.
            last = std::shared_ptr<ZulmoEvent>(static_cast<ZulmoEvent*>(item.clone().release()));
        });
    }
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const auto& entry : entries) {
            out.push_back(entry.type);
        }
        return out;
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& entry : entries) {
            n += entry.type == type;
        }
        return n;
    }

    std::vector<Entry> entries;
    std::shared_ptr<ZulmoEvent> last;
};

class ModelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first so that everything below is set on a fresh process, and init()
        // comes last so that the model starts with every fake in place.
        test_support::resetProcessState();
        CORE::resetForTests(rt::make<rt::Stage>(320, 480));
        Device::f = 1;
        DeviceClock::setEpochAtStart(kStartMillis);
        rt::HttpClient::setMain(&http);
        rt::Reachability::setMain(&network);
        rt::EncryptedStore::setMain(&store);  // a sign-out clears stored items
        SectionNavigator::setMain(&navigator);
        MainModel::instance().init();
    }

    // Fixture members are destroyed only after TearDown, so the fakes and the log still exist
    // while the process state is reset.
    void TearDown() override { test_support::resetProcessState(); }

    MainModel& model() { return MainModel::instance(); }
    UserModel& user() { return *MainModel::instance().userModel; }

    /// Registers a fake overlay as "loading".
    FakeLoading& addLoading() {
        // The local handle ends with this call, so the returned reference is good only as long as
        // the level keeps the overlay.
        auto overlay = rt::make<FakeLoading>();
        CORE::addObjectToLevel(overlay, CORE::LEVEL_4, "loading");
        return *overlay;
    }

    // Replaces the shared level table, with ids counted from 1: {0, 100, 250} gives ids 1, 2 and 3
    // with those points.
    static void setLevels(const std::vector<int>& thresholds) {
        MainModel::levels.clear();
        for (std::size_t i = 0; i < thresholds.size(); ++i) {
            MainModel::levels.emplace_back(
                nlohmann::json{{"id", static_cast<int>(i) + 1}, {"points", thresholds[i]}});
        }
    }

    rt::FakeHttpClient http;
    rt::FakeReachability network{true};
    rt::FakeEncryptedStore store;
    StubNavigator navigator;
    BusLog bus;
};

}  // namespace model_test
