/*
 * Shows a text field whose colour glides between an up and an over format as the mouse enters and
 * leaves. The current colour lives in red_, green_ and blue_ as fractional channels: tintTo()
 * animates them, textColor() packs them and applyColor() paints the field. Code that resets the
 * text or its format has to call applyColor() afterwards to keep the tint.
 */
#include "framework/Link.h"

#include <unicode/unistr.h>

#include <cmath>

#include "runtime/core/Tween.h"
#include "runtime/platform/LinkOpener.h"

namespace {

std::uint32_t colorOf(const rt::TextFormat& format) {
    return format.color.value_or(rt::TextDefaults::COLOR);
}

}  // namespace

Link::Link(const rt::TextFormat& upFormat, const rt::TextFormat& overFormat)
    : field_(rt::make<rt::TextField>()), _upFormat(upFormat), _overFormat(overFormat) {
    field_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    field_->setSelectable(false);
    field_->setDefaultTextFormat(_upFormat);
    addChild(field_);
    // Makes the link itself, not the inner text field, the target of mouse events.
    setMouseChildren(false);
    const std::uint32_t color = colorOf(_upFormat);
    red_ = color >> 16 & 0xFF;
    green_ = color >> 8 & 0xFF;
    blue_ = color & 0xFF;
    addEventListener(rt::MouseEvent::MOUSE_OVER, this, &Link::onOver);
    addEventListener(rt::MouseEvent::MOUSE_OUT, this, &Link::onOut);
}

void Link::setText(const std::string& text) {
    field_->setText(cased(text));
    applyColor();
}

void Link::setLetterCase(int letterCase) {
    _letterCase = letterCase;
    setText(field_->text());
}

void Link::setUpFormat(const rt::TextFormat& format) {
    _upFormat = format;
    field_->setDefaultTextFormat(format);
    field_->setTextFormat(format);
    // Puts the present tint back over the new format's colour, so the tween starts from what was
    // on screen instead of jumping.
    applyColor();
    tintTo(colorOf(format));
}

void Link::setMultiline(bool on) {
    field_->setMultiline(on);
    field_->setWordWrap(on);
}

std::uint32_t Link::textColor() const {
    // Rounds a channel that is between whole values: 222.4, 102 and 51 pack to 0xDE6633.
    auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(v)) & 0xFF; };
    return channel(red_) << 16 | channel(green_) << 8 | channel(blue_);
}

void Link::mailTo(const std::string& mail) {
    gotoo("mailto:" + mail);
}

void Link::gotoo(const std::string& url, const std::string&) {
    rt::LinkOpener::main().open(url);
}

void Link::onOver(rt::MouseEvent&) {
    tintTo(colorOf(_overFormat));
}

void Link::onOut(rt::MouseEvent&) {
    tintTo(colorOf(_upFormat));
}

void Link::tintTo(std::uint32_t color) {
    auto& tweener = rt::Tweener::main();
    // Over and out may follow each other quickly; the old tween must not go on writing the same
    // channels.
    tweener.killTweensOf(this);
    auto channel = [](double& value, double to) {
        return rt::TweenProperty{[&value] { return value; }, [&value](double v) { value = v; }, to};
    };
    tweener.to(this, TINT_SECONDS,
               {channel(red_, color >> 16 & 0xFF), channel(green_, color >> 8 & 0xFF),
                channel(blue_, color & 0xFF)},
               {.ease = rt::Ease::ExpoOut, .onUpdate = [this] { applyColor(); }}, this);
}

void Link::applyColor() {
    rt::TextFormat tint;
    tint.color = textColor();
    field_->setTextFormat(tint);
}

std::string Link::cased(const std::string& text) const {
    if (_letterCase == CASE_NONE) {
        return text;
    }
    // ICU maps whole strings, so the length may change: "straße" becomes "STRASSE". A value other
    // than CASE_NONE and CASE_UPPER gives lower case.
    icu::UnicodeString value = icu::UnicodeString::fromUTF8(text);
    std::string out;
    (_letterCase == CASE_UPPER ? value.toUpper() : value.toLower()).toUTF8String(out);
    return out;
}
