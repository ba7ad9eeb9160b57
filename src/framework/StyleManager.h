#pragma once
// The named text styles of the style sheet, and the factory of text fields in a style: sizes
// in design units, turned into device units with Device::f.

#include <string>

#include "framework/StyleSheet.h"
#include "framework/TextFieldProperties.h"
#include "runtime/display/TextField.h"

namespace rt {
class DisplayObjectContainer;
}

class StyleManager {
  public:
    /// Refused once the manager exists: use instance().
    StyleManager();
    ~StyleManager();

    static StyleManager& instance();

    /// Keeps the text and parses it as the sheet "global".
    static void init(const std::string& styleSheet);
    /// A new format from the rule named `name`; nothing set when there is none.
    static rt::TextFormat getFormat(const std::string& name);
    /// A new field in the style `format`, added on top of `parent` when given.
    static rt::Ref<rt::TextField> addTextField(rt::DisplayObjectContainer* parent,
                                               const std::string& format,
                                               const TextFieldProperties& properties = {});

    const std::string& rawStyleSheet() const { return raw_; }
    const StyleSheet& styleSheet() const { return sheet_; }

    /// Forgets the sheet (tests).
    static void resetForTests();

  private:
    std::string raw_;
    StyleSheet sheet_;
};
