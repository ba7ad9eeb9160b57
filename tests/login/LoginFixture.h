#pragma once
// A run of the game up to the sign-in screen, on a headless host: the model started with fake
// HTTP, reachability, store, platform SDKs and RTMP connections, the overlay and the message
// bar replaced by recorders (or the real widgets for pictures), a stand-in navigator for the
// screen's own moves, and "login" shown by the real navigator. Tests set the fakes first,
// then start(); a second start() is the next run on the same device (the store is kept).

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/INotification.h"
#include "framework/SectionFlow.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"
#include "model/UserModel.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Package.h"
#include "runtime/display/Sprite.h"
#include "runtime/host/HeadlessHost.h"
#include "services/Red5Conn.h"
#include "support/FakeEncryptedStore.h"
#include "support/FakeGamesSdk.h"
#include "support/FakeHttpClient.h"
#include "support/FakeLoading.h"
#include "support/FakeReachability.h"
#include "support/FakeRtmpConnectionFactory.h"
#include "support/FakeSocialSdk.h"
#include "support/ProcessReset.h"
#include "support/ScreenFixture.h"
#include "support/StubNavigator.h"
#include "view/components/Loading.h"
#include "view/components/NotificationBar.h"
#include "view/game/online/Game.h"
#include "view/sections/login/LoginSection.h"
#include "view/sections/quiz/QuizSection.h"

namespace login_test {

inline const std::string kApiUrl = "http://127.0.0.1:8080/api.php";
inline const std::string kRed5Url = "rtmp://127.0.0.1:1935/zulmo";
inline const std::string kRemoteUrl = "http://127.0.0.1:5080/zulmo/gateway";
inline const std::string kAndroid = "Linux 6.1";
inline const std::string kIos = "iPhone OS 17";

using test_support::FakeLoading;
using test_support::StubNavigator;

struct Note {
    std::string message;
    int status = 0;
    double seconds = 0;
    bool operator==(const Note&) const = default;
};

inline void PrintTo(const Note& note, std::ostream* out) {
    *out << '"' << note.message << "\" " << note.status << " " << note.seconds << "s";
}

class FakeNotification : public rt::Sprite, public INotification {
  public:
    std::vector<Note> notes;
    void notify(const std::string& message, int status, double seconds, double, bool) override {
        notes.push_back({message, status, seconds});
    }
};

/// The device and widgets of a run.
struct RunSetup {
    std::string os = kAndroid;
    int width = 320;
    int height = 480;
    /// The real overlay and message bar instead of the recorders.
    bool realWidgets = false;
    std::string apiUrl = kApiUrl;
    std::string red5Url = kRed5Url;
    std::string remoteUrl = kRemoteUrl;
};

class LoginFixture : public test_support::ScreenFixture {
  protected:
    /// As on this machine, neither service works until a test says so.
    LoginFixture() {
        social.supported = false;
        games.supported = false;
        test_support::resetProcessState();
        useFakeServices();
        rt::SocialSdk::setMain(&social);
        rt::GamesSdk::setMain(&games);
        SectionNavigator::setMain(&navigator);
    }

    /// Starts a run and shows "login" (its build runs the automatic sign-in); the services a
    /// test put in place stay.
    void start(RunSetup run = {}) {
        loading = nullptr;
        bar = nullptr;
        startGame({.width = run.width,
                   .height = run.height,
                   .os = run.os,
                   .settings = {{"API_URL", run.apiUrl},
                                {"RED5_URL", run.red5Url},
                                {"RED5_REMOTE_URL", run.remoteUrl}},
                   .keepServices = true,
                   .beforeModel = [this] { firstRequest_ = http.sent().size(); },
                   .widgets = [this, real = run.realWidgets] { addWidgets(real); },
                   .sections =
                       [] {
                           CORE::declareSection<LoginSection>(CORE::LEVEL_2, "login");
                           // Every arrival on the sign-in screen ends the quiz screen's game.
                           CORE::declareSection<QuizSection>(CORE::LEVEL_2, "quiz");
                       }});
        CORE::gotoSection("login", SectionDirection::NORMAL);
    }

    /// Lets the screen's slide end and input come back.
    void settle() { host().step(600); }

    LoginSection& screen() { return *CORE::getSection<LoginSection>(); }
    Red5Conn& link() { return *MainModel::RED5; }

    /// Presses a point of the screen given in design units.
    void tapDesign(double x, double y) { host().tap(x * Device::fratio, y * Device::fratio); }
    void pressGuest() { tapDesign(39 + 58, 350 + 25); }
    void pressProvider() { tapDesign(165 + 58, 350 + 25); }

    /// The API requests (form posts) of this run, in order.
    std::vector<rt::FakeHttpClient::Request> apiRequests() const {
        std::vector<rt::FakeHttpClient::Request> found;
        for (std::size_t i = firstRequest_; i < http.sent().size(); ++i) {
            if (http.sent()[i].method == rt::FakeHttpClient::Method::PostForm) {
                found.push_back(http.sent()[i]);
            }
        }
        return found;
    }
    std::vector<std::string> actions() const {
        std::vector<std::string> names;
        for (const auto& request : apiRequests()) {
            names.push_back(request.field("action"));
        }
        return names;
    }
    rt::FakeHttpClient::Request lastApi() const {
        const auto requests = apiRequests();
        if (requests.empty()) {
            throw std::logic_error("no API request was sent");
        }
        return requests.back();
    }
    /// Answers the oldest API request still waiting.
    void answerBody(const std::string& body) {
        for (const auto& request : http.pending()) {
            if (request.method == rt::FakeHttpClient::Method::PostForm) {
                http.reply(body, 200, request.id);
                return;
            }
        }
        throw std::logic_error("no API request is waiting");
    }
    void answer(const nlohmann::json& reply) { answerBody(reply.dump()); }

    /// The raw bytes stored under `key` as text ("" when never written).
    std::string stored(const std::string& key) const { return store.text(key); }
    /// Seeds a stored item as an earlier run left it.
    static void seed(const std::string& key, const std::string& value) {
        LoginSection::saveItem(key, value);
    }

    /// The player loaded: the link opens and the server accepts.
    void connectLink() {
        ZulmoEvent loaded(ZulmoEvent::USER_LOAD_COMPLETE);
        CentralEventSystem::singleton().dispatchEvent(loaded);
        connections.last().succeed();
    }

    std::string text(int id) const { return MainModel::instance().getText(id); }

    rt::FakeSocialSdk social;
    rt::FakeGamesSdk games;
    StubNavigator navigator{"login"};
    rt::Ref<FakeLoading> loading;
    rt::Ref<FakeNotification> bar;

  private:
    void addWidgets(bool real) {
        if (real) {
            addWidget<Loading>("loading");
            addWidget<NotificationBar>("notification");
        } else {
            loading = addWidget<FakeLoading>("loading");
            bar = addWidget<FakeNotification>("notification");
        }
    }

    std::size_t firstRequest_ = 0;
};

}  // namespace login_test
