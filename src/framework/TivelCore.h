#pragma once
// The settings object: the table of settings (launch parameters, then the properties of
// "config/settings.xml"), and the reading of the style sheet that follows it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "runtime/core/EventDispatcher.h"

namespace pugi {
class xml_document;
}
namespace rt {
class BulkLoader;
}
class DocumentRoot;

/// A setting: a text, or a boolean for the exact texts "true" and "false".
using SettingValue = std::variant<std::string, bool>;
using LaunchParameters = std::map<std::string, std::string>;

class TivelCore {
  public:
    static inline const std::string SETTINGS_FILE = "config/settings.xml";
    static inline const std::string STYLESHEET = "assets/StyleSheet.css";

    /// Refused once the object exists: use properties().
    TivelCore();
    ~TivelCore();

    static TivelCore& properties();

    /// Reads the settings file over the root's launch parameters, then the style sheet; the
    /// handler runs once both are in. Called once, by CORE::init.
    static void init(std::function<void()> handler, DocumentRoot& root);

    /// The value under `key`; nothing when no parameter or property gives it.
    std::optional<SettingValue> get(const std::string& key) const;
    /// A text value as it is, a boolean as "true" or "false"; nothing when absent.
    std::optional<std::string> getString(const std::string& key) const;
    /// Whether the settings file has been applied.
    bool loaded() const { return table_.has_value(); }

    /// The table from the launch parameters and then every `property` of the document, in
    /// document order and at any depth; announces "complete".
    void applySettings(const pugi::xml_document& document, const LaunchParameters& parameters);

    /// Announces "complete" once the settings file has been applied.
    rt::EventDispatcher& dispatcher() { return *dispatcher_; }

    static void resetForTests();

  private:
    void onSettingsComplete(rt::Event& event);
    void onStyleSheetLoaded(rt::Event& event);
    void onStyleSheetFailed(rt::Event& event);

    std::optional<std::map<std::string, SettingValue>> table_;
    std::function<void()> handler_;
    rt::Ref<rt::EventDispatcher> dispatcher_;
    rt::Ref<rt::BulkLoader> styleLoader_;
    rt::Registration settingsComplete_;
    rt::Registration styleLoaded_;
    rt::Registration styleFailed_;
};
