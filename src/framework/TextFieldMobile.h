#pragma once
// Makes text fields from a style name, with position and size in design units.

#include <string>

#include "framework/PointM.h"
#include "runtime/display/TextField.h"

namespace rt {
class DisplayObjectContainer;
}

class TextFieldMobile {
  public:
    /// Refused once the factory exists: use instance().
    TextFieldMobile();

    static TextFieldMobile& instance();

    /// A shown, not editable field in the style `css` on `where`. w, h, x and y are whole
    /// design units; -1 for w or h keeps the field's own size there. autoSize: "none",
    /// "left", "center" or "right".
    static rt::Ref<rt::TextField> setText(rt::DisplayObjectContainer* where, const std::string& css,
                                          const std::string& text = "", double w = -1,
                                          double h = -1, double x = 0, double y = 0,
                                          bool mouseEnabled = false, bool multiline = false,
                                          bool wordWrap = false,
                                          const std::string& autoSize = "none");
    /// The same with the position and size of `r` (device units).
    static rt::Ref<rt::TextField> setTextRect(rt::DisplayObjectContainer* where,
                                              const std::string& css, const std::string& text,
                                              const PointM& r, bool mouseEnabled = false,
                                              bool multiline = false, bool wordWrap = false,
                                              const std::string& autoSize = "none");
};
