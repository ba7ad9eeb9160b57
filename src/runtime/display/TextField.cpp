/*
 * Stores, formats, measures and edits the text of a field. The text is UTF-8, while caret,
 * selection and format ranges count characters; the layout works in bytes of the shown text, so
 * positions are converted on the way in and out. The format ranges are sorted and cover the text
 * without gaps. Changes that affect layout raise a content version, and layout() rebuilds when
 * next asked. Typing, Enter, Backspace and Delete all go through replaceSelection(), which also
 * sends CHANGE.
 */
#include "runtime/display/TextField.h"

#include <algorithm>

#include "runtime/display/Stage.h"
#include "runtime/raster/Fonts.h"
#include "runtime/raster/TextLayout.h"

namespace rt {

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Any other byte starts
// a character, so counting those bytes counts code points.
bool isLead(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

int charCount(const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), isLead));
}

/// Byte offset of character `index` (clamped to the text).
std::size_t byteOffset(const std::string& s, int index) {
    // `n` counts the characters started so far. In "aéb" (4 bytes) index 2 gives byte 3, since é
    // takes bytes 1 and 2. The index must be 0 or more: a negative one never matches and yields
    // the end.
    std::size_t i = 0;
    for (int n = 0; i < s.size(); ++i) {
        if (isLead(s[i]) && n++ == index) {
            return i;
        }
    }
    return s.size();
}

// A byte offset inside a character counts that character as passed: in "é", byte 1 gives 1.
int charIndex(const std::string& s, std::size_t byte) {
    return charCount(s.substr(0, std::min(byte, s.size())));
}

/// The first `n` characters of `s`.
std::string firstChars(const std::string& s, int n) {
    return s.substr(0, byteOffset(s, n));
}

/// Typed text without control characters; line breaks only where allowed.
std::string typable(const std::string& text, bool lineBreaks) {
    std::string out;
    for (char c : text) {
        // Bytes of multi-byte characters are 0x80 and above. Without the unsigned cast they would
        // be negative where char is signed, and would be dropped as control characters.
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || (lineBreaks && c == '\n')) {
            out += c;
        }
    }
    return out;
}

// Sets every field, so merging a range's format onto it leaves none unset.
const TextFormat& baseFormat() {
    static const TextFormat base{TextDefaults::FONT,
                                 TextDefaults::SIZE,
                                 TextDefaults::COLOR,
                                 false,
                                 false,
                                 false,
                                 TextFormatAlign::LEFT,
                                 0,
                                 0};
    return base;
}

TextAlign alignOf(TextFormatAlign align) {
    switch (align) {
        case TextFormatAlign::CENTER:
            return TextAlign::CENTER;
        case TextFormatAlign::RIGHT:
            return TextAlign::RIGHT;
        case TextFormatAlign::LEFT:
            break;
    }
    return TextAlign::LEFT;
}

TextStyle styleOf(const TextFormat& f) {
    return {f.font.value_or(TextDefaults::FONT),
            f.size.value_or(TextDefaults::SIZE),
            f.color.value_or(TextDefaults::COLOR),
            f.bold.value_or(false),
            f.italic.value_or(false),
            f.underline.value_or(false),
            alignOf(f.align.value_or(TextFormatAlign::LEFT)),
            f.leading.value_or(0),
            f.letterSpacing.value_or(0)};
}

std::vector<TextRun> styledRuns(const std::vector<TextField::Run>& runs) {
    std::vector<TextRun> styled;
    for (const auto& run : runs) {
        styled.push_back({run.begin, run.end, styleOf(run.format)});
    }
    return styled;
}

// Text laid out again in other faces must be drawn again.
const bool fontChangesRedraw = (Fonts::setChangeListener(&DisplayObject::noteSceneChange), true);

}  // namespace

// The field listens to its own events. The handlers for keys, text and presses check type_ when
// they run, so setType() needs no change to the listeners.
TextField::TextField() : DisplayObject(NodeKind::TEXT) {
    addEventListener(KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown);
    addEventListener(TextEvent::TEXT_INPUT, this, &TextField::onTextInput);
    addEventListener(MouseEvent::MOUSE_DOWN, this, &TextField::onMouseDown);
    addEventListener(FocusEvent::FOCUS_IN, this, &TextField::onFocusIn);
    addEventListener(FocusEvent::FOCUS_OUT, this, &TextField::onFocusOut);
}

TextField::~TextField() = default;

// version_ is read after changed(), so it holds the scene version as that call left it. This marks
// a redraw but does not make the layout stale.
void TextField::touched() {
    changed();
    version_ = sceneVersion();
}

// The version must rise before fitToText(), which measures through layout() and would otherwise
// get the old size.
void TextField::contentChanged() {
    ++contentVersion_;
    touched();
    fitToText();
}

// Drops all formatting and the selection; the caret stays where it was if the new text is long
// enough. No CHANGE is sent, as that event belongs to edits through replaceSelection().
void TextField::setText(std::string utf8) {
    text_ = storedText(std::move(utf8));
    ranges_.clear();
    int n = length();
    // Empty text has no ranges, as a range is never empty; shownRuns() supplies a run for that
    // case.
    if (n > 0) {
        ranges_.push_back({0, n, defaultFormat_});
    }
    caret_ = anchor_ = std::min(caret_, n);
    scrollX_ = 0;
    contentChanged();
}

void TextField::appendText(const std::string& utf8) {
    int begin = length();
    text_ += storedText(utf8);
    int end = length();
    if (end > begin) {
        ranges_.push_back({begin, end, defaultFormat_});
    }
    contentChanged();
}

int TextField::length() const {
    return charCount(text_);
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    defaultFormat_ = format;
    if (text_.empty()) {
        contentChanged();  // an empty field's line height follows the default format
    }
}

// A negative begin means the start of the text and a negative end means its end; both are then
// limited to the text.
void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    int n = length();
    begin = begin < 0 ? 0 : std::min(begin, n);
    end = end < 0 ? n : std::clamp(end, begin, n);
    if (begin == end) {
        return;
    }
    std::vector<Range> split;
    for (const auto& range : ranges_) {
        // Cuts each range where the formatted span starts and ends. For range 0 to 10 and span 3
        // to 6 the cuts are 0, 3, 6, 10, and just the middle piece takes the new format. For a
        // range outside the span some cuts coincide, and those empty pieces are skipped.
        int cuts[4] = {range.begin, std::clamp(begin, range.begin, range.end),
                       std::clamp(end, range.begin, range.end), range.end};
        for (int i = 0; i < 3; ++i) {
            if (cuts[i] < cuts[i + 1]) {
                bool inside = cuts[i] >= begin && cuts[i + 1] <= end;
                split.push_back(
                    {cuts[i], cuts[i + 1], inside ? range.format.merged(format) : range.format});
            }
        }
    }
    ranges_.clear();
    for (auto& range : split) {
        // Joins neighbours whose formats are equal, so repeated formatting does not keep splitting
        // the list.
        if (!ranges_.empty() && ranges_.back().format == range.format) {
            ranges_.back().end = range.end;
        } else {
            ranges_.push_back(std::move(range));
        }
    }
    contentChanged();
}

// A negative index reads the first character. An index at or past the end, or empty text, gives
// the default format.
TextFormat TextField::getTextFormat(int index) const {
    int at = std::max(index, 0);
    for (const auto& range : ranges_) {
        if (at < range.end) {
            return baseFormat().merged(range.format);
        }
    }
    return baseFormat().merged(defaultFormat_);
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
    if (autoSize_ != mode) {
        autoSize_ = mode;
        touched();
        fitToText();
    }
}

// Leaves the layout alone: the flag decides whether Enter and typed line breaks are accepted.
void TextField::setMultiline(bool on) {
    if (multiline_ != on) {
        multiline_ = on;
        touched();
    }
}

void TextField::setWordWrap(bool on) {
    if (wordWrap_ != on) {
        wordWrap_ = on;
        contentChanged();
    }
}

void TextField::setWidth(double w) {
    w = std::max(w, 0.0);
    if (width_ != w) {
        width_ = w;
        // The width feeds the layout only when words wrap; otherwise the cached layout stays
        // valid.
        if (wordWrap_) {
            ++contentVersion_;
        }
        touched();
        fitToText();
    }
}

void TextField::setHeight(double h) {
    h = std::max(h, 0.0);
    if (height_ != h) {
        height_ = h;
        touched();
        fitToText();
    }
}

// Lays out on demand and keeps the result until the content version or the font generation moves,
// so several changes in a row cost one layout when nothing measures in between.
const TextLayout& TextField::layout() const {
    if (!layout_) {
        layout_ = std::make_unique<TextLayout>();
    }
    if (laidOutVersion_ != contentVersion_ || laidOutFonts_ != Fonts::generation()) {
        // A width of 0 is passed when words do not wrap. The runs are in bytes of the shown text,
        // so text and runs must come from the same password setting.
        layout_->update(shownText(), styledRuns(shownRuns()), wordWrap_ ? width_ - 2 * GUTTER : 0);
        laidOutVersion_ = contentVersion_;
        laidOutFonts_ = Fonts::generation();
    }
    return *layout_;
}

double TextField::textWidth() const {
    return layout().width();
}

double TextField::textHeight() const {
    return layout().height();
}

int TextField::numLines() const {
    return layout().lineCount();
}

Point TextField::textOrigin() const {
    // Scrolling right moves the text's origin left, past the gutter.
    return {GUTTER - scrollX_, GUTTER};
}

double TextField::alignWidth() const {
    return std::max(width_ - 2 * GUTTER, 0.0);
}

// Sizes the field to its text plus a gutter on both sides; with word wrap the width stays and only
// the height follows. It writes width_ and height_ directly, because setWidth() and setHeight()
// call back into this method.
void TextField::fitToText() {
    if (autoSize_ == TextFieldAutoSize::NONE) {
        return;
    }
    double h = textHeight() + 2 * GUTTER;
    double w = wordWrap_ ? width_ : textWidth() + 2 * GUTTER;
    double shift = 0;
    // The shift keeps the centre or the right edge in place and must be worked out before width_
    // is overwritten. Going from width 100 to 60 moves the field by 20 for CENTER and by 40 for
    // RIGHT, times scaleX() since x is in the parent's coordinates.
    if (autoSize_ == TextFieldAutoSize::CENTER) {
        shift = (width_ - w) / 2;
    } else if (autoSize_ == TextFieldAutoSize::RIGHT) {
        shift = width_ - w;
    }
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        touched();
    }
    if (shift != 0) {
        setX(x() + shift * scaleX());
    }
}

void TextField::setType(TextFieldType type) {
    if (type_ != type) {
        type_ = type;
        touched();
    }
}

// 0 means no limit. Text already in the field is not cut; the limit applies to what
// replaceSelection() inserts.
void TextField::setMaxChars(int n) {
    maxChars_ = std::max(n, 0);
}

void TextField::setDisplayAsPassword(bool on) {
    if (displayAsPassword_ != on) {
        displayAsPassword_ = on;
        contentChanged();
    }
}

void TextField::setSelectable(bool on) {
    selectable_ = on;
}

void TextField::setBorder(bool on) {
    if (border_ != on) {
        border_ = on;
        touched();
    }
}

void TextField::setBorderColor(std::uint32_t rgb) {
    // Compares the low 24 bits, so 0xFF112233 counts as the same colour as 0x112233 and causes no
    // redraw.
    if (borderColor_ != (rgb & 0xFFFFFF)) {
        borderColor_ = rgb & 0xFFFFFF;
        touched();
    }
}

void TextField::setBackground(bool on) {
    if (background_ != on) {
        background_ = on;
        touched();
    }
}

void TextField::setBackgroundColor(std::uint32_t rgb) {
    if (backgroundColor_ != (rgb & 0xFFFFFF)) {
        backgroundColor_ = rgb & 0xFFFFFF;
        touched();
    }
}

// `begin` becomes the anchor and `end` the caret, so the caret may lie before the anchor.
void TextField::setSelection(int begin, int end) {
    int n = length();
    anchor_ = std::clamp(begin, 0, n);
    caret_ = std::clamp(end, 0, n);
    keepCaretVisible();
    touched();
}

bool TextField::hasFocus() const {
    return stage() && stage()->focus() == this;
}

Rect TextField::contentBounds() const {
    return {0, 0, width_, height_};
}

// One asterisk per character, not per byte, so in password mode a character index is also a byte
// offset in the shown text. shownRuns(), indexAt() and keepCaretVisible() skip their conversions
// for that reason.
std::string TextField::shownText() const {
    return displayAsPassword_ ? std::string(std::size_t(length()), '*') : text_;
}

std::vector<TextField::Run> TextField::shownRuns() const {
    std::vector<Run> runs;
    for (const auto& range : ranges_) {
        int begin = displayAsPassword_ ? range.begin : int(byteOffset(text_, range.begin));
        int end = displayAsPassword_ ? range.end : int(byteOffset(text_, range.end));
        runs.push_back({begin, end, baseFormat().merged(range.format)});
    }
    // The layout still gets a run for an empty field, which carries the default format.
    if (runs.empty()) {
        runs.push_back({0, 0, baseFormat().merged(defaultFormat_)});
    }
    return runs;
}

// Takes a point in the field's coordinates and moves it into the text's, so the result allows for
// gutter and scrolling.
int TextField::indexAt(Point local) const {
    Point origin = textOrigin();
    int byte = layout().indexAt({local.x - origin.x, local.y - origin.y}, alignWidth());
    return displayAsPassword_ ? byte : charIndex(text_, std::size_t(byte));
}

void TextField::keepCaretVisible() {
    if (wordWrap_ || type_ != TextFieldType::INPUT) {
        return;
    }
    std::size_t byte = displayAsPassword_ ? std::size_t(caret_) : byteOffset(text_, caret_);
    double x = layout().caretRect(int(byte), alignWidth()).x;
    double view = alignWidth();
    // Scrolls just far enough. With a view of 96, a caret at 150 scrolls from 0 to 54; a later
    // move to 40 lies left of that and scrolls back to 40.
    if (x - scrollX_ > view) {
        scrollX_ = x - view;
    } else if (x < scrollX_) {
        scrollX_ = std::max(x, 0.0);
    }
}

void TextField::edited() {
    keepCaretVisible();
    Event event(Event::CHANGE, true);
    dispatchEvent(event);
}

// Replaces the selected characters, or inserts at the caret when none are selected. An empty
// string deletes the selection.
void TextField::replaceSelection(const std::string& utf8) {
    int begin = selectionBeginIndex(), end = selectionEndIndex();
    std::string insert = utf8;
    if (maxChars_ > 0) {
        // The selected characters are about to go, so they count as room: a limit of 10 with 9
        // characters and 2 selected leaves 3. Text set beyond the limit can make this negative,
        // and then nothing is inserted but the selection is still removed.
        int room = maxChars_ - (length() - (end - begin));
        insert = firstChars(insert, std::max(room, 0));
    }
    // Nothing to insert or remove, such as Backspace at the start: no CHANGE is sent.
    if (insert.empty() && begin == end) {
        return;
    }
    // Both offsets must be taken before text_ changes, since they are counted in the old text.
    std::size_t b = byteOffset(text_, begin), e = byteOffset(text_, end);
    text_.replace(b, e - b, insert);
    int added = charCount(insert);
    // Formats of the untouched text stay; the new text takes the default format.
    std::vector<Range> ranges;
    // Keeps what lies before the selection. A range reaching across it is cut here and gives its
    // remaining tail in the second loop.
    for (const auto& range : ranges_) {
        if (range.begin < begin) {
            ranges.push_back({range.begin, std::min(range.end, begin), range.format});
        }
    }
    if (added > 0) {
        ranges.push_back({begin, begin + added, defaultFormat_});
    }
    for (const auto& range : ranges_) {
        if (range.end > end) {
            // Moves the tail by the change in length. Replacing 2 to 5 with one character turns
            // range 4 to 8 into 3 to 6: its first character was selected, and the rest follows the
            // new one.
            int from = std::max(range.begin, end);
            ranges.push_back(
                {from - end + begin + added, range.end - end + begin + added, range.format});
        }
    }
    ranges_ = std::move(ranges);
    // Set before edited(), which scrolls to the caret and lets CHANGE listeners read it.
    caret_ = anchor_ = begin + added;
    contentChanged();
    edited();
}

void TextField::moveCaret(int index, bool extend) {
    // Clamping lets the key handler pass caret_ - 1 at the start or caret_ + 1 at the end without
    // a check.
    caret_ = std::clamp(index, 0, length());
    if (!extend) {
        anchor_ = caret_;
    }
    keepCaretVisible();
    touched();
}

void TextField::onKeyDown(KeyboardEvent& event) {
    if (type_ != TextFieldType::INPUT || event.target() != this) {
        return;
    }
    bool selection = selectionBeginIndex() != selectionEndIndex();
    switch (event.keyCode) {
        case KeyboardEvent::BACKSPACE:
            // With no selection, the character before the caret is selected first, and the
            // replacement below deletes it. Delete does the same with the one after.
            if (!selection && caret_ > 0) {
                anchor_ = caret_ - 1;
            }
            replaceSelection("");
            break;
        case KeyboardEvent::DELETE:
            if (!selection && caret_ < length()) {
                anchor_ = caret_ + 1;
            }
            replaceSelection("");
            break;
        case KeyboardEvent::LEFT:
            // With a selection, Left goes to its start and Right to its end instead of moving by
            // one character.
            moveCaret(selection ? selectionBeginIndex() : caret_ - 1, false);
            break;
        case KeyboardEvent::RIGHT:
            moveCaret(selection ? selectionEndIndex() : caret_ + 1, false);
            break;
        case KeyboardEvent::HOME:
            moveCaret(0, false);
            break;
        case KeyboardEvent::END:
            moveCaret(length(), false);
            break;
        case KeyboardEvent::ENTER:
            if (multiline_) {
                replaceSelection("\n");
            }
            break;
        // Without Ctrl the key does nothing here; letters arrive as text through onTextInput().
        case KeyboardEvent::A:
            if (event.ctrlKey) {
                setSelection(0, length());
            }
            break;
        default:
            break;
    }
}

void TextField::onTextInput(TextEvent& event) {
    if (type_ != TextFieldType::INPUT || event.target() != this) {
        return;
    }
    // Text made up entirely of dropped characters comes out empty, and must not reach
    // replaceSelection(), where it would delete the selection.
    std::string text = typable(event.text, multiline_);
    if (!text.empty()) {
        replaceSelection(text);
    }
}

void TextField::onMouseDown(MouseEvent& event) {
    if (type_ != TextFieldType::INPUT || !stage()) {
        return;
    }
    // Focus comes first, so FOCUS_IN listeners run before the caret moves to the pressed
    // character.
    stage()->setFocus(this);
    moveCaret(indexAt({event.localX, event.localY}), false);
}

void TextField::onFocusIn(FocusEvent& event) {
    if (event.target() != this || !stage()) {
        return;
    }
    // A press anywhere else on the stage takes the focus away.
    stagePress_ = stage()->listen(MouseEvent::MOUSE_DOWN, this, &TextField::onStageMouseDown);
    touched();
}

void TextField::onFocusOut(FocusEvent& event) {
    if (event.target() != this) {
        return;
    }
    // Stops listening on the stage, so an unfocused field no longer reacts to presses elsewhere.
    stagePress_.reset();
    touched();
}

void TextField::onStageMouseDown(MouseEvent& event) {
    // The press that gave this field focus may reach the stage as well; the target check keeps it
    // from taking the focus away again.
    if (event.target() != this && hasFocus()) {
        stage()->setFocus(nullptr);
    }
}

}  // namespace rt
