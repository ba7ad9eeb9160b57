/*
 * Creates styled text fields from sizes and positions in design units. setText() collects the
 * properties, lets StyleManager::addTextField() build and attach the field, then applies size and
 * position multiplied by Device::f. setTextRect() takes device units, converts them to design
 * units and goes through setText(). Device::f and the style sheet must be ready before either is
 * called.
 */
#include "framework/TextFieldMobile.h"

#include <cmath>
#include <stdexcept>

#include "framework/Device.h"
#include "framework/StyleManager.h"

namespace {
bool& constructing() {
    static bool allowed = false;
    return allowed;
}
}  // namespace

TextFieldMobile::TextFieldMobile() {
    if (!constructing()) {
        throw std::logic_error(
            "TextFieldMobile can only be accessed through TextFieldMobile.instance");
    }
}

TextFieldMobile& TextFieldMobile::instance() {
    // The initialiser runs once, on the first call, and the object is never deleted, so the
    // reference holds until the process ends.
    static TextFieldMobile* factory = [] {
        constructing() = true;
        auto* made = new TextFieldMobile();
        constructing() = false;
        return made;
    }();
    return *factory;
}

rt::Ref<rt::TextField> TextFieldMobile::setText(rt::DisplayObjectContainer* where,
                                                const std::string& css, const std::string& text,
                                                double w, double h, double x, double y,
                                                bool mouseEnabled, bool multiline, bool wordWrap,
                                                const std::string& autoSize) {
    TextFieldProperties properties;
    properties.type = "dynamic";
    properties.text = text;
    properties.mouseEnabled = mouseEnabled;
    properties.multiline = multiline;
    properties.wordWrap = wordWrap;
    properties.autoSize = autoSize;
    rt::Ref<rt::TextField> field = StyleManager::addTextField(where, css, properties);
    const double f = Device::f;
    // A width or height of -1 leaves that side as addTextField() made it. The test follows
    // truncation, so -1.5 counts as -1 too.
    if (std::trunc(w) != -1) {
        field->setWidth(std::trunc(w) * f);
    }
    if (std::trunc(h) != -1) {
        field->setHeight(std::trunc(h) * f);
    }
    field->setX(std::trunc(x) * f);
    field->setY(std::trunc(y) * f);
    return field;
}

rt::Ref<rt::TextField> TextFieldMobile::setTextRect(rt::DisplayObjectContainer* where,
                                                    const std::string& css, const std::string& text,
                                                    const PointM& r, bool mouseEnabled,
                                                    bool multiline, bool wordWrap,
                                                    const std::string& autoSize) {
    const double f = Device::f;
    // Truncating here and scaling again in setText() snaps the rectangle to whole design units:
    // with Device::f at 2, an x of 101 becomes 50 and ends up at 100.
    return setText(where, css, text, std::trunc(r.w() / f), std::trunc(r.h() / f),
                   std::trunc(r.x / f), std::trunc(r.y / f), mouseEnabled, multiline, wordWrap,
                   autoSize);
}
