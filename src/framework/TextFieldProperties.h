#pragma once
// Field settings that StyleManager::addTextField copies onto a new field; unset ones keep the
// factory's defaults.

#include <optional>
#include <string>

struct TextFieldProperties {
    std::optional<std::string> text;
    /// "dynamic" or "input".
    std::optional<std::string> type;
    std::optional<bool> mouseEnabled;
    std::optional<bool> multiline;
    std::optional<bool> wordWrap;
    std::optional<bool> selectable;
    /// "none", "left", "center" or "right".
    std::optional<std::string> autoSize;
    /// Replaces the style's alignment: "left", "center" or "right".
    std::optional<std::string> textAlign;
    /// Shows all text in capitals.
    bool uppercase = false;
    /// Set after everything else.
    std::optional<double> width;
    std::optional<double> height;
};
