#pragma once
// A text link: one text field that tints towards the over format's colour while the pointer
// is over it, in a chosen letter case; the static helpers open addresses in the platform's
// own application.

#include <any>
#include <cstdint>
#include <string>

#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TextFormat.h"

class Link : public rt::Sprite {
  public:
    // Letter cases.
    static constexpr int CASE_NONE = 0;
    static constexpr int CASE_LOWER = 1;
    static constexpr int CASE_UPPER = 2;

    static constexpr double TINT_SECONDS = 1;

    Link(const rt::TextFormat& upFormat, const rt::TextFormat& overFormat);

    const std::string& text() const { return field_->text(); }
    /// Sets the text in the present letter case.
    void setText(const std::string& text);
    int letterCase() const { return _letterCase; }
    /// Re-cases the present text (CASE_NONE leaves it as it is).
    void setLetterCase(int letterCase);
    const rt::TextFormat& upFormat() const { return _upFormat; }
    /// Becomes the field's default format; the text tints back to its colour.
    void setUpFormat(const rt::TextFormat& format);
    const rt::TextFormat& overFormat() const { return _overFormat; }
    void setOverFormat(const rt::TextFormat& format) { _overFormat = format; }
    bool multiline() const { return field_->multiline(); }
    /// Word wrap follows.
    void setMultiline(bool on);

    /// The colour the text shows now (0xRRGGBB).
    std::uint32_t textColor() const;
    const rt::TextField& field() const { return *field_; }

    /// The caller's own data.
    std::any dataProvider;

    /// Opens a new mail to `mail`.
    static void mailTo(const std::string& mail);
    /// Opens `url`. The platform's application shows every address in a window of its own,
    /// whatever `window` names.
    static void gotoo(const std::string& url, const std::string& window = "_blank");

  private:
    void onOver(rt::MouseEvent& event);
    void onOut(rt::MouseEvent& event);
    void tintTo(std::uint32_t color);
    void applyColor();
    std::string cased(const std::string& text) const;

    rt::Ref<rt::TextField> field_;
    rt::TextFormat _upFormat;
    rt::TextFormat _overFormat;
    int _letterCase = CASE_NONE;
    // The shown colour's channels, tweened one by one.
    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
};
