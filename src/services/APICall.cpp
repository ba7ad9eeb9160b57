/*
 * Turns a call into an HTTP request with form fields and its answer into an event. call() starts a
 * loader with two callbacks: a body goes to onComplete(), which parses and dispatches it, and a
 * failure goes to onError(). Both callbacks hold only a weak reference, so an answer that arrives
 * after the APICall is gone is dropped.
 */
#include "services/APICall.h"

#include <random>

#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "framework/ILoading.h"
#include "framework/Trace.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "runtime/net/Reachability.h"
#include "services/ZulmoURLLoaderModel.h"

namespace {

/// A fresh number in [0, 1) for every request, so that no cache can answer it.
std::string cacheBuster() {
    // Seeded once; later calls continue the same sequence.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    return ReplyValue::numberText(unit(generator));
}

}  // namespace

APICall::APICall(const std::string& path) : userController_(MainModel::instance().userController) {
    API_PATH = path;
}

rt::FormFields APICall::formFields(const std::string& action, const nlohmann::json& vars) {
    rt::FormFields fields;
    if (!action.empty()) {
        fields.emplace_back("action", action);
    }
    // The default null, like anything else that is not an object, adds no fields.
    if (vars.is_object()) {
        for (const auto& [key, value] : vars.items()) {
            fields.emplace_back(key, ReplyValue::toText(value));
        }
    }
    return fields;
}

void APICall::call(const std::string& callbackEvent, const std::string& action,
                   const nlohmann::json& vars) {
    trace("API Call: " + action);
    auto loader = ZulmoURLLoaderModel::create(callbackEvent);
    rt::WeakRef<APICall> self(this);
    loader->load(
        API_PATH + "?r=" + cacheBuster(), formFields(action, vars),
        [self, action](ZulmoURLLoaderModel& request, const std::string& body) {
            if (auto api = self.lock()) {
                api->onComplete(request, action, body);
            }
        },
        [self](ZulmoURLLoaderModel&, const std::string& text) {
            if (auto api = self.lock()) {
                api->onError(text);
            }
        });
}

void APICall::onComplete(ZulmoURLLoaderModel& loader, const std::string& action,
                         const std::string& body) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json payload = nlohmann::json::parse(body, nullptr, false);
    if (payload.is_discarded()) {
        trace("Error parsing JSON");
        // The event is still raised, with an empty object, so listeners get their callback even
        // for an unreadable body.
        payload = nlohmann::json::object();
    }
    ZulmoEvent event(loader.id, std::move(payload));
    event.action = action;
    CentralEventSystem::singleton().dispatchEvent(event);
}

void APICall::onError(const std::string& text) {
    trace("onJSONLoaderError: " + text);
    MainModel::loading().hide();
    // A failure while online leaves the player signed in.
    if (!rt::Reachability::main().isOnline() && userController_) {
        userController_->logout();
    }
}
