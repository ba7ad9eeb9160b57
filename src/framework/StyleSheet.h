#pragma once
// A small style-sheet reader: rules of declarations by selector (no leading dot), "px" after a
// number dropped, a later rule for a selector replacing an earlier one; a rule converts to a
// text format (font-family, font-size, color, font-weight, font-style, text-align, leading,
// letter-spacing, text-decoration).

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/TextFormat.h"

class StyleSheet {
  public:
    using Declarations = std::map<std::string, std::string>;
    /// The game's sheet is a few kilobytes.
    static constexpr std::size_t MAX_BYTES = 256 * 1024;

    /// Reads the whole text in linear time; comments are skipped, malformed parts are ignored.
    void parseCSS(const std::string& text);
    void clear() { rules_.clear(); }

    const Declarations* getStyle(const std::string& selector) const;
    /// The rule's text format; nothing set when there is no rule.
    rt::TextFormat transform(const std::string& selector) const;
    std::size_t size() const { return rules_.size(); }

    static rt::TextFormat toFormat(const Declarations& declarations);

  private:
    /// The selectors of one rule share its declarations.
    std::map<std::string, std::shared_ptr<const Declarations>> rules_;
};
