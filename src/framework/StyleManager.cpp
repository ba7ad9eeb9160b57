/*
 * Keeps one manager with the parsed style sheet and builds text fields from its rules. The static
 * functions reach the sheet through instance(), which makes an empty manager on first use, so
 * formats asked for before init() find no rules. A new field passes through fixed stages: parent,
 * label defaults, text format, the caller's properties, then explicit width and height, each stage
 * able to override the one before.
 */
#include "framework/StyleManager.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "framework/Device.h"
#include "framework/UpperCaseTextField.h"
#include "runtime/core/Resets.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace {
std::unique_ptr<StyleManager>& manager() {
    static std::unique_ptr<StyleManager> instance;
    return instance;
}
// True only while instance() runs the constructor, which throws otherwise. std::make_unique needs
// a public constructor, so this flag does the work of a private one.
bool& constructing() {
    static bool allowed = false;
    return allowed;
}

// Any name other than these three, "none" included, gives NONE.
rt::TextFieldAutoSize autoSizeFrom(const std::string& name) {
    if (name == "left") {
        return rt::TextFieldAutoSize::LEFT;
    }
    if (name == "center") {
        return rt::TextFieldAutoSize::CENTER;
    }
    if (name == "right") {
        return rt::TextFieldAutoSize::RIGHT;
    }
    return rt::TextFieldAutoSize::NONE;
}

// An unset property leaves the field as it is, except autoSize, which falls back to "left". Any
// type text other than "input" gives DYNAMIC.
void copyProperties(rt::TextField& field, const TextFieldProperties& p) {
    if (p.type) {
        field.setType(*p.type == "input" ? rt::TextFieldType::INPUT : rt::TextFieldType::DYNAMIC);
    }
    if (p.mouseEnabled) {
        field.setMouseEnabled(*p.mouseEnabled);
    }
    if (p.multiline) {
        field.setMultiline(*p.multiline);
    }
    if (p.wordWrap) {
        field.setWordWrap(*p.wordWrap);
    }
    if (p.selectable) {
        field.setSelectable(*p.selectable);
    }
    // Set once, before the text: a field that never auto-sizes keeps a new field's size.
    field.setAutoSize(autoSizeFrom(p.autoSize.value_or("left")));
    if (p.text) {
        field.setText(*p.text);
    }
}
}  // namespace

StyleManager::StyleManager() {
    if (!constructing()) {
        throw std::logic_error("StyleManager can only be accessed through StyleManager.instance");
    }
}

StyleManager::~StyleManager() = default;

StyleManager& StyleManager::instance() {
    if (!manager()) {
        constructing() = true;
        manager() = std::make_unique<StyleManager>();
        constructing() = false;
    }
    return *manager();
}

// References taken from instance() dangle after this; the next call makes an empty manager.
void StyleManager::resetForTests() {
    manager().reset();
}

void StyleManager::init(const std::string& styleSheet) {
    auto& self = instance();
    self.raw_ = styleSheet;
    // Emptied first so that no rule of an earlier sheet lives on.
    self.sheet_.clear();
    self.sheet_.parseCSS(styleSheet);
}

rt::TextFormat StyleManager::getFormat(const std::string& name) {
    return instance().sheet_.transform(name);
}

rt::Ref<rt::TextField> StyleManager::addTextField(rt::DisplayObjectContainer* parent,
                                                  const std::string& format,
                                                  const TextFieldProperties& properties) {
    rt::Ref<rt::TextField> field = properties.uppercase
                                       ? rt::Ref<rt::TextField>(rt::make<UpperCaseTextField>())
                                       : rt::make<rt::TextField>();
    if (parent) {
        parent->addChild(field);
    }
    // Labels let presses through to the canvas buttons under them.
    field->setMouseEnabled(false);
    field->setMultiline(false);
    field->setWordWrap(false);

    rt::TextFormat style = getFormat(format);
    if (properties.textAlign) {
        style.align = rt::TextFormat::alignFromName(*properties.textAlign);
    }
    // The fraction is dropped before scaling: a size of 12.7 with Device::f at 2 gives 24, not
    // 25.4. A style without a size gets 0.
    style.size = std::trunc(style.size.value_or(0)) * Device::f;
    field->setDefaultTextFormat(style);

    // Runs after the label defaults above, so a caller can turn mouse input, multiline or wrapping
    // back on.
    copyProperties(*field, properties);
    if (properties.width) {
        field->setWidth(*properties.width);
    }
    if (properties.height) {
        field->setHeight(*properties.height);
    }
    return field;
}

namespace {

const rt::Resets reset{rt::ResetStage::Framework, &StyleManager::resetForTests};

}  // namespace
