/*
 * Turns an action and its JSON fields into a form post, and the reply into an event on the central
 * bus. call() gives each request its own loader and two callbacks: success goes through decode()
 * to the dispatch, failure to onError(). A reply that cannot be decoded still reaches the
 * listeners, as an event carrying an empty object, so they must cope with missing members.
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
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    return ReplyValue::numberText(unit(generator));
}

}  // namespace

APICall::APICall(const std::string& path) : userController_(MainModel::instance().userController) {
    // The path is static, so constructing another APICall also redirects the later calls of
    // existing instances.
    API_PATH = path;
}

rt::FormFields APICall::formFields(const std::string& action, const nlohmann::json& vars) {
    rt::FormFields fields;
    if (!action.empty()) {
        fields.emplace_back("action", action);
    }
    // Null, the default of call(), and anything else that is not an object add no fields.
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
    // The reply may arrive after this object is gone; a weak reference lets it be dropped then
    // without keeping the object alive.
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

// The parser keeps its own stack, but copying, comparing or writing a value recurses once per
// level: a reply nested deeper than any the API sends is refused like one that does not parse.
nlohmann::json APICall::decode(const std::string& body) {
    bool tooDeep = false;
    const auto refuseDeep = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                       nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        // Depth counts the containers already open, so the outermost arrives with 0: 512 nested
        // levels end at depth 511 and pass, and a 513th arrives with 512 and is refused.
        if ((event == Event::object_start || event == Event::array_start) &&
            depth >= MAX_REPLY_DEPTH) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    nlohmann::json payload = nlohmann::json::parse(body, refuseDeep, false);
    // Both checks are needed: bad syntax yields a discarded value because exceptions are off, but
    // a top-level value refused by the callback comes back as null, which looks like a valid
    // reply.
    if (tooDeep || payload.is_discarded()) {
        trace("Error parsing JSON");
        return nlohmann::json::object();
    }
    return payload;
}

void APICall::onComplete(ZulmoURLLoaderModel& loader, const std::string& action,
                         const std::string& body) {
    ZulmoEvent event(loader.id, decode(body));
    event.action = action;
    CentralEventSystem::singleton().dispatchEvent(event);
}

void APICall::onError(const std::string& text) {
    trace("onJSONLoaderError: " + text);
    MainModel::loading().hide();
    if (!rt::Reachability::main().isOnline() && userController_) {
        userController_->logout();
    }
}
