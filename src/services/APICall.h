#pragma once
// The one road to the HTTP API: posts an action with its fields as a form and raises the
// decoded JSON reply on the central bus as a ZulmoEvent of the callback type, tagged with the
// action it answers. A failed request raises nothing: it closes the loading overlay, and signs
// the player out when offline.

#include <nlohmann/json.hpp>
#include <string>

#include "runtime/core/EventDispatcher.h"
#include "runtime/net/HttpClient.h"

class UserController;
class ZulmoURLLoaderModel;

class APICall : public rt::EventDispatcher {
  public:
    /// The endpoint, from the setting API_URL.
    static inline std::string API_PATH;

    /// Stores `path` as the endpoint and keeps the model's user controller.
    explicit APICall(const std::string& path);

    /// Sends `action` (no `action` field when empty) and every member of the object `vars` as
    /// form fields; returns at once. The reply comes as a bus event of type `callbackEvent`.
    void call(const std::string& callbackEvent, const std::string& action,
              const nlohmann::json& vars = nullptr);

    /// Replies nest no deeper than this many objects and arrays.
    static constexpr int MAX_REPLY_DEPTH = 512;

    /// The payload of a reply body: its JSON value; an empty object (traced) when it does not
    /// parse or nests deeper than MAX_REPLY_DEPTH.
    static nlohmann::json decode(const std::string& body);

    /// The form of one call: `action` first when not empty, then each member's value as text.
    static rt::FormFields formFields(const std::string& action, const nlohmann::json& vars);

  private:
    void onComplete(ZulmoURLLoaderModel& loader, const std::string& action,
                    const std::string& body);
    void onError(const std::string& text);

    rt::Ref<UserController> userController_;
};
