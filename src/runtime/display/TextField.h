#pragma once
// A box of text in the embedded fonts: shown (dynamic) or edited (input). Layout is done by
// the text engine: wrapping, alignment, per-range formats, auto-size. An input field takes
// focus when pressed, shows a caret and edits from the stage's key and text events; the host
// starts the platform's text input (a phone's keyboard) while one has focus.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Registration.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/TextFormat.h"
#include "runtime/raster/TextStyle.h"

namespace rt {

class TextLayout;

enum class TextFieldAutoSize { NONE, LEFT, CENTER, RIGHT };
enum class TextFieldType { DYNAMIC, INPUT };

/// The runtime's font defaults: what a field shows where no format sets a property.
struct TextDefaults {
    static inline const std::string FONT = TextStyle::DEFAULT_FONT;
    static constexpr double SIZE = TextStyle::DEFAULT_SIZE;
    static constexpr std::uint32_t COLOR = TextStyle::DEFAULT_COLOR;
};

class TextField : public DisplayObject {
  public:
    /// Size of a new field, in its coordinates.
    static constexpr double DEFAULT_WIDTH = 100;
    static constexpr double DEFAULT_HEIGHT = 100;
    /// Space between the box and the text on every side.
    static constexpr double GUTTER = 2;

    TextField();
    ~TextField() override;

    /// UTF-8 text; "\n" (or "\r") breaks a line in a multiline field. Setting the text gives it
    /// the default format throughout.
    const std::string& text() const { return text_; }
    void setText(std::string utf8);
    void appendText(const std::string& utf8);
    /// Number of characters (code points).
    int length() const;

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    /// The format of text set from now on (typing included).
    void setDefaultTextFormat(const TextFormat& format);
    /// Applies the properties set in `format` to characters [begin, end) of the current text
    /// (all of it by default); indices are characters, clipped to the text.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    /// The format of character `index` (the first when -1), complete with the defaults.
    TextFormat getTextFormat(int index = -1) const;

    TextFieldAutoSize autoSize() const { return autoSize_; }
    /// Any mode but NONE fits the box to the text: LEFT keeps the left edge, CENTER the middle,
    /// RIGHT the right edge; without word wrap the width follows the text, the height always.
    void setAutoSize(TextFieldAutoSize mode);
    bool multiline() const { return multiline_; }
    void setMultiline(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    /// The box size (scale is kept at 1 by these).
    void setWidth(double w) override;
    void setHeight(double h) override;
    /// Size of the laid-out text, without the gutter.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    TextFieldType type() const { return type_; }
    void setType(TextFieldType type);
    /// Most characters the user may type (0: no limit); setText() is not limited.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n);
    /// Shows every character as "*".
    bool displayAsPassword() const { return displayAsPassword_; }
    void setDisplayAsPassword(bool on);
    bool selectable() const { return selectable_; }
    void setSelectable(bool on);

    bool border() const { return border_; }
    void setBorder(bool on);
    std::uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(std::uint32_t rgb);
    bool background() const { return background_; }
    void setBackground(bool on);
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t rgb);

    /// Caret and selection, in characters; the caret shows while an input field has focus.
    int caretIndex() const { return caret_; }
    int selectionBeginIndex() const { return std::min(anchor_, caret_); }
    int selectionEndIndex() const { return std::max(anchor_, caret_); }
    void setSelection(int begin, int end);
    bool hasFocus() const;
    /// An input field with stage focus: the host shows the platform's text input.
    bool wantsTextInput() const { return type_ == TextFieldType::INPUT && hasFocus(); }

    Rect contentBounds() const override;
    bool isInteractive() const override { return true; }

    /// The text as shown (masked for passwords) and the formats of its ranges, complete, for
    /// the drawing code.
    struct Run {
        int begin = 0;  // bytes of shownText()
        int end = 0;
        TextFormat format;
    };
    std::string shownText() const;
    std::vector<Run> shownRuns() const;
    /// Changes with every visible change; never repeats, even across objects.
    std::uint64_t version() const { return version_; }
    /// The text engine's layout of this field, up to date (internal to the drawing code).
    const TextLayout& layout() const;
    /// Where the laid-out text starts in the field's coordinates (gutter and scrolling).
    Point textOrigin() const;
    /// The width lines are aligned in.
    double alignWidth() const;

  protected:
    /// What setText() and appendText() store of `utf8`; a field that keeps its text in a form
    /// of its own changes it here.
    virtual std::string storedText(std::string utf8) const { return utf8; }

  private:
    struct Range {
        int begin;  // characters
        int end;
        TextFormat format;
    };
    void touched();
    void contentChanged();
    void fitToText();
    void keepCaretVisible();
    void edited();
    void replaceSelection(const std::string& utf8);
    void moveCaret(int index, bool extend);
    void onKeyDown(KeyboardEvent& event);
    void onTextInput(TextEvent& event);
    void onMouseDown(MouseEvent& event);
    void onFocusIn(FocusEvent& event);
    void onFocusOut(FocusEvent& event);
    void onStageMouseDown(MouseEvent& event);
    int indexAt(Point local) const;

    std::string text_;
    TextFormat defaultFormat_;
    std::vector<Range> ranges_;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::NONE;
    bool multiline_ = false;
    bool wordWrap_ = false;
    double width_ = DEFAULT_WIDTH;
    double height_ = DEFAULT_HEIGHT;
    TextFieldType type_ = TextFieldType::DYNAMIC;
    int maxChars_ = 0;
    bool displayAsPassword_ = false;
    bool selectable_ = true;
    bool border_ = false;
    std::uint32_t borderColor_ = 0x000000;
    bool background_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF;
    int caret_ = 0;
    int anchor_ = 0;
    double scrollX_ = 0;  // of a single-line input field, so the caret stays in view
    std::uint64_t version_ = 0;
    std::uint64_t contentVersion_ = 0;  // what the layout depends on
    Registration stagePress_;
    mutable std::unique_ptr<TextLayout> layout_;
    mutable std::uint64_t laidOutVersion_ = ~0ull;
    mutable unsigned laidOutFonts_ = ~0u;
};

}  // namespace rt
