/*
 * Runs the first loading steps as a chain: init() requests the settings file, applySettings()
 * fills the table and dispatches COMPLETE, and that event starts the style sheet load. Its arrival
 * fills StyleManager and then runs the caller's handler; its failure goes to StartupFailure
 * instead, and the handler stays uncalled. One lazily made object holds the table, the loader and
 * the listener registrations.
 */
#include "framework/TivelCore.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include <pugixml.hpp>

#include "framework/DocumentRoot.h"
#include "framework/StartupFailure.h"
#include "framework/StyleManager.h"
#include "framework/StyleSheet.h"
#include "framework/XMLLoader.h"
#include "runtime/core/BulkLoader.h"
#include "runtime/core/Resets.h"

namespace {
std::unique_ptr<TivelCore>& settingsObject() {
    static std::unique_ptr<TivelCore> instance;
    return instance;
}
// Set only around the make_unique call in properties(); the constructor throws when it is false.
bool& constructing() {
    static bool allowed = false;
    return allowed;
}
// Counts the settings objects made, so a file that arrives after its object was replaced is
// dropped instead of reaching the one that went.
int& generation() {
    static int made = 0;
    return made;
}
const std::string STYLE_GROUP = "com.tivel.core.TivelCore.STYLESHEET";
const std::string STYLE_ID = "stylesheet";
}  // namespace

TivelCore::TivelCore() : dispatcher_(rt::make<rt::EventDispatcher>()) {
    if (!constructing()) {
        throw std::logic_error("Settings can only be accessed through Settings.properties");
    }
}

TivelCore::~TivelCore() = default;

TivelCore& TivelCore::properties() {
    if (!settingsObject()) {
        constructing() = true;
        settingsObject() = std::make_unique<TivelCore>();
        constructing() = false;
        // A callback that captured 1 no longer matches once a reset and a new object have made
        // this 2.
        ++generation();
    }
    return *settingsObject();
}

void TivelCore::resetForTests() {
    settingsObject().reset();
}

void TivelCore::init(std::function<void()> handler, DocumentRoot& root) {
    auto& self = properties();
    // Handler and listener are in place before the load is requested, so they are ready however
    // soon the file arrives.
    self.handler_ = std::move(handler);
    self.settingsComplete_ =
        self.dispatcher_->listen(rt::Event::COMPLETE, &self, &TivelCore::onSettingsComplete);
    // Copied into the callback, which therefore does not need the root later.
    const LaunchParameters parameters = root.parameters();
    XMLLoader::instance().load(SETTINGS_FILE,
                               [made = generation(), parameters](const pugi::xml_document& doc) {
                                   if (made == generation()) {
                                       properties().applySettings(doc, parameters);
                                   }
                               });
}

void TivelCore::applySettings(const pugi::xml_document& document,
                              const LaunchParameters& parameters) {
    // Launch parameters go in first, so a property with the same id replaces one, and the last of
    // several equal ids wins. A launch parameter "true" stays text; only properties become
    // booleans.
    std::map<std::string, SettingValue> table(parameters.begin(), parameters.end());
    pugi::xpath_node_set properties = document.document_element().select_nodes(".//property");
    for (const pugi::xpath_node& found : properties) {
        pugi::xml_node property = found.node();
        std::string id = property.attribute("id").value();
        std::string value = property.attribute("value").value();
        if (value == "true") {
            table[id] = true;
        } else if (value == "false") {
            table[id] = false;
        } else {
            table[id] = value;
        }
    }
    // The table is replaced whole and before the event, so listeners already read the new values.
    table_ = std::move(table);
    rt::Event complete(rt::Event::COMPLETE);
    dispatcher_->dispatchEvent(complete);
}

// Until the settings file is applied even launch parameters are reported as absent.
std::optional<SettingValue> TivelCore::get(const std::string& key) const {
    if (!table_) {
        return std::nullopt;
    }
    auto it = table_->find(key);
    return it == table_->end() ? std::nullopt : std::optional<SettingValue>(it->second);
}

std::optional<std::string> TivelCore::getString(const std::string& key) const {
    auto value = get(key);
    if (!value) {
        return std::nullopt;
    }
    if (const bool* flag = std::get_if<bool>(&*value)) {
        return *flag ? "true" : "false";
    }
    // The boolean case has returned above, so the variant holds a string here.
    return std::get<std::string>(*value);
}

void TivelCore::onSettingsComplete(rt::Event&) {
    // Kept as a member because both result handlers read from it.
    styleLoader_ = rt::make<rt::BulkLoader>(STYLE_GROUP);
    styleLoader_->add(STYLESHEET, STYLE_ID, StyleSheet::MAX_BYTES);
    styleLoaded_ = styleLoader_->listen(rt::Event::COMPLETE, this, &TivelCore::onStyleSheetLoaded);
    styleFailed_ =
        styleLoader_->listen(rt::BulkLoader::ERROR, this, &TivelCore::onStyleSheetFailed);
    styleLoader_->start();
}

void TivelCore::onStyleSheetLoaded(rt::Event&) {
    // A sheet without text counts as empty, and start-up goes on.
    StyleManager::init(styleLoader_->getText(STYLE_ID).value_or(""));
    if (handler_) {
        // Moved out before the call, so the handler runs at most once and outlives a reset of this
        // object made from inside it.
        auto handler = std::exchange(handler_, nullptr);
        handler();
    }
}

void TivelCore::onStyleSheetFailed(rt::Event&) {
    StartupFailure::stop(styleLoader_->errorPath(), styleLoader_->errorMessage());
}

namespace {

const rt::Resets reset{rt::ResetStage::Framework, &TivelCore::resetForTests};

}  // namespace
