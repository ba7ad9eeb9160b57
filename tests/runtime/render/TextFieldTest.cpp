/*
 * Tests text fields from measuring to editing, with the packaged fonts loaded before each test.
 * Layout is checked through the reported sizes and, where placement or weight matters, by drawing
 * the field into a bitmap and measuring its dark pixels. The editing tests send taps, keys and
 * typed text through a headless host, so input takes the route from stage to focused field before
 * the text, caret and change count are read. A last test compares pixels with and without focus.
 */
#include <gtest/gtest.h>

#include "runtime/display/BitmapData.h"
#include "runtime/display/TextField.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/raster/Fonts.h"
#include "support/Golden.h"

using namespace rt;

namespace {

// The format and the auto-size mode are in place before the text arrives, so the returned field is
// already laid out and can be measured at once.
Ref<TextField> field(const std::string& text, double size, TextFieldAutoSize autoSize) {
    auto f = make<TextField>();
    TextFormat format;
    format.size = size;
    f->setDefaultTextFormat(format);
    f->setAutoSize(autoSize);
    f->setText(text);
    return f;
}

// The defaults describe a field without ink: right lies before left, so a caller can tell a blank
// picture by checking that left is less than right.
struct Ink {
    int left = 0;  // leftmost and rightmost columns with dark pixels
    int right = -1;
    long amount = 0;  // darkness summed over the field
};

/// The ink of a field drawn black on white.
Ink inkOf(const TextField& f) {
    // The field's size is cut to whole pixels, so a fraction of a column at the right edge is not
    // measured.
    auto image = make<BitmapData>(int(f.width()), int(f.height()), false, 0xFFFFFFFF);
    image->draw(f);
    // Left starts past the last column and right before the first, so the first dark pixel sets
    // both.
    Ink ink{image->width(), -1, 0};
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            // Black on white gives grey, so the lowest channel alone tells the level: 0xFF is
            // paper and 0 is full ink.
            std::uint32_t level = image->getPixel32(x, y) & 0xFF;
            ink.amount += 0xFF - level;
            // Only pixels darker than mid grey move the edges, so faint smoothing around a glyph
            // does not widen the result, though it still counts towards the amount.
            if (level < 0x80) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

class TextFieldTest : public testing::Test {
  protected:
    void SetUp() override { loadPackageFonts(); }
};

}  // namespace

TEST_F(TextFieldTest, PackagedFontsLoadAndMissingFoldersGiveNone) {
    EXPECT_TRUE(Fonts::loaded());
    // A folder that does not exist is reported as zero fonts loaded, not as an exception.
    EXPECT_EQ(Fonts::load(std::string(ZQ_SOURCE_DIR) + "/no-such-folder"), 0);
}

TEST_F(TextFieldTest, SizesMeasureInProportion) {
    auto small = field("Football quiz", 14, TextFieldAutoSize::LEFT);
    auto large = field("Football quiz", 28, TextFieldAutoSize::LEFT);
    ASSERT_GT(small->textWidth(), 40);
    EXPECT_NEAR(large->textWidth() / small->textWidth(), 2.0, 0.05);
    EXPECT_NEAR(large->textHeight() / small->textHeight(), 2.0, 0.1);
    // 14 * 1.17 is 16.38, so a height from about 13.4 to 19.4 passes.
    EXPECT_NEAR(small->textHeight(), 14 * 1.17, 3) << "about one line of 14 pixels";
    EXPECT_DOUBLE_EQ(small->width(), small->textWidth() + 2 * TextField::GUTTER);
    EXPECT_DOUBLE_EQ(small->height(), small->textHeight() + 2 * TextField::GUTTER);
    // The condensed face: narrower than it is tall per character.
    EXPECT_LT(small->textWidth(), 13 * 14 * 0.5);
}

TEST_F(TextFieldTest, BoldAndItalicFacesDiffer) {
    auto regular = field("Quiz of the week", 20, TextFieldAutoSize::LEFT);
    auto bold = field("Quiz of the week", 20, TextFieldAutoSize::LEFT);
    TextFormat b;
    // Only the bold flag is given. Values left unset keep what the text already has, which the
    // size check at the end of this test confirms.
    b.bold = true;
    bold->setTextFormat(b);
    EXPECT_GT(inkOf(*bold).amount, inkOf(*regular).amount * 1.2);
    auto italic = field("Quiz of the week", 20, TextFieldAutoSize::LEFT);
    TextFormat i;
    i.italic = true;
    italic->setTextFormat(i);
    EXPECT_NE(italic->textWidth(), regular->textWidth());
    EXPECT_TRUE(bold->getTextFormat(3).bold.value());
    EXPECT_FALSE(regular->getTextFormat().bold.value());
    // A range: only those characters change.
    auto mixed = field("ab", 20, TextFieldAutoSize::LEFT);
    // The range takes in only the b at index 1 and leaves the a at index 0 regular.
    mixed->setTextFormat(b, 1, 2);
    EXPECT_FALSE(mixed->getTextFormat(0).bold.value());
    EXPECT_TRUE(mixed->getTextFormat(1).bold.value());
    EXPECT_EQ(mixed->getTextFormat(1).size, 20);
}

TEST_F(TextFieldTest, WordWrapBreaksLinesInsideTheWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    auto single = field(text, 14, TextFieldAutoSize::LEFT);
    EXPECT_EQ(single->numLines(), 1);
    auto wrapped = field(text, 14, TextFieldAutoSize::NONE);
    wrapped->setWordWrap(true);
    wrapped->setMultiline(true);
    wrapped->setWidth(80);
    EXPECT_GE(wrapped->numLines(), 3);
    // Text is wrapped inside the gutters, so the longest line must fit in the width less one
    // gutter on each side.
    EXPECT_LE(wrapped->textWidth(), 80 - 2 * TextField::GUTTER);
    EXPECT_NEAR(wrapped->textHeight(), single->textHeight() * wrapped->numLines(), 2);
    EXPECT_DOUBLE_EQ(wrapped->width(), 80);
    // Auto-size with word wrap keeps the width and fits the height.
    wrapped->setAutoSize(TextFieldAutoSize::LEFT);
    EXPECT_DOUBLE_EQ(wrapped->width(), 80);
    EXPECT_DOUBLE_EQ(wrapped->height(), wrapped->textHeight() + 2 * TextField::GUTTER);
    // Line breaks always break.
    EXPECT_EQ(field("one\ntwo", 14, TextFieldAutoSize::LEFT)->numLines(), 2);
}

TEST_F(TextFieldTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextFormatAlign align;
        double from, to;  // where the ink's middle lies, as a share of the width
    };
    // The bands are shares of the 200 pixel width, so centred ink must have its middle between x
    // 80 and x 120.
    for (const Case& c :
         {Case{TextFormatAlign::LEFT, 0.0, 0.25}, Case{TextFormatAlign::CENTER, 0.4, 0.6},
          Case{TextFormatAlign::RIGHT, 0.75, 1.0}}) {
        auto f = make<TextField>();
        TextFormat format;
        format.size = 16;
        format.align = c.align;
        f->setDefaultTextFormat(format);
        f->setWidth(200);
        f->setHeight(30);
        f->setText("Goal!");
        Ink ink = inkOf(*f);
        // Fails at once if nothing was drawn, since the middle worked out below would then mean
        // nothing.
        ASSERT_LT(ink.left, ink.right);
        double middle = (ink.left + ink.right) / 2.0 / 200;
        EXPECT_GE(middle, c.from) << int(c.align);
        EXPECT_LE(middle, c.to) << int(c.align);
    }
}

TEST_F(TextFieldTest, AutoSizeKeepsTheChosenEdge) {
    struct Case {
        // Multiplied by the width and added to x, this gives the point that must stay put while
        // the field shrinks.
        TextFieldAutoSize mode;
        double keptEdge;  // 0 left, 0.5 middle, 1 right
    };
    for (const Case& c : {Case{TextFieldAutoSize::LEFT, 0}, Case{TextFieldAutoSize::CENTER, 0.5},
                          Case{TextFieldAutoSize::RIGHT, 1}}) {
        auto f = make<TextField>();
        f->setPosition(100, 0);
        // The width comes before the auto-size mode, so there is a box from x 100 to 300 to shrink
        // from. The point kept is then 100, 200 or 300 for left, centre and right.
        f->setWidth(200);
        f->setAutoSize(c.mode);
        f->setText("Score");
        double edge = f->x() + f->width() * c.keptEdge;
        EXPECT_NEAR(edge, 100 + 200 * c.keptEdge, 1e-9) << int(c.mode);
        EXPECT_LT(f->width(), 200);
    }
    auto fixed = field("A much longer text than fits", 14, TextFieldAutoSize::NONE);
    EXPECT_DOUBLE_EQ(fixed->width(), TextField::DEFAULT_WIDTH);
    EXPECT_DOUBLE_EQ(fixed->height(), TextField::DEFAULT_HEIGHT);
}

// Starts each test with an empty, single-line input field that already has focus, and counts its
// change events.
class InputFieldTest : public TextFieldTest {
  protected:
    void SetUp() override {
        // The base has to run first: it loads the fonts, and an override replaces it unless it is
        // called.
        TextFieldTest::SetUp();
        input = make<TextField>();
        input->setType(TextFieldType::INPUT);
        input->setWidth(200);
        input->setHeight(30);
        input->addListener(Event::CHANGE, [this](Event&) { ++changes; });
        host.stage().addChild(input);
        // The field lies at the origin and is 200 by 30, so this tap lands inside it and gives it
        // focus.
        host.tap(100, 10);
    }

    HeadlessHost host{300, 200};
    Ref<TextField> input;
    int changes = 0;
};

TEST_F(InputFieldTest, APressGivesFocusAndTypingEdits) {
    ASSERT_TRUE(input->hasFocus());
    EXPECT_TRUE(input->wantsTextInput());
    host.type("abc");
    EXPECT_EQ(input->text(), "abc");
    EXPECT_EQ(input->caretIndex(), 3);
    // Moves the caret from 3 to 2, so the X goes in before the c.
    host.key(KeyboardEvent::LEFT);
    host.type("X");
    EXPECT_EQ(input->text(), "abXc");
    host.key(KeyboardEvent::BACKSPACE);
    EXPECT_EQ(input->text(), "abc");
    host.key(KeyboardEvent::HOME);
    host.key(KeyboardEvent::DELETE);
    EXPECT_EQ(input->text(), "bc");
    host.key(KeyboardEvent::END);
    host.type("ção");
    EXPECT_EQ(input->text(), "bcção");
    // Length counts characters, not bytes: the two accented letters take two bytes each in UTF-8,
    // but the result is 5 and not 7.
    EXPECT_EQ(input->length(), 5);
    host.key(KeyboardEvent::BACKSPACE);
    EXPECT_EQ(input->text(), "bcçã");
    host.key(KeyboardEvent::RIGHT);  // at the end already
    EXPECT_EQ(input->caretIndex(), 4);
    // Three typed strings, two backspaces and one delete make six. A typed string counts once
    // however long it is, and moving the caret counts nothing.
    EXPECT_EQ(changes, 6);
    host.key(KeyboardEvent::ENTER);
    EXPECT_EQ(input->text(), "bcçã") << "single line";
}

TEST_F(InputFieldTest, SelectAllIsReplacedByTyping) {
    host.type("guest123");
    // With the second argument true, A selects the whole text instead of typing a letter: 0 to 8
    // for the eight characters.
    host.stage().keyDown(KeyboardEvent::A, true);
    EXPECT_EQ(input->selectionBeginIndex(), 0);
    EXPECT_EQ(input->selectionEndIndex(), 8);
    host.type("Zé");
    EXPECT_EQ(input->text(), "Zé");
    host.stage().keyDown(KeyboardEvent::A, true);
    host.key(KeyboardEvent::BACKSPACE);
    EXPECT_EQ(input->text(), "");
    // Backspace in an empty field has nothing to remove and must leave it empty.
    host.key(KeyboardEvent::BACKSPACE);
    EXPECT_EQ(input->text(), "");
}

TEST_F(InputFieldTest, MaxCharsLimitsTypingOnly) {
    input->setMaxChars(5);
    host.type("abcdefg");
    EXPECT_EQ(input->text(), "abcde");
    host.type("h");
    EXPECT_EQ(input->text(), "abcde");
    host.stage().keyDown(KeyboardEvent::A, true);
    // The selection is removed before the limit is applied, so five of the six characters fit even
    // though the field was full.
    host.type("xyzzy!");
    EXPECT_EQ(input->text(), "xyzzy");
    // Text set by the program is not cut to the limit.
    input->setText("longer than five");
    EXPECT_EQ(input->text(), "longer than five");
}

TEST_F(InputFieldTest, PasswordsShowStars) {
    input->setDisplayAsPassword(true);
    host.type("sécret");
    EXPECT_EQ(input->text(), "sécret");
    // One star stands for each character, so the accented letter gives one star although it takes
    // two bytes.
    EXPECT_EQ(input->shownText(), "******");
    // Size 12 matches the format the input starts with, so equal widths show that the field
    // measures its stars and not the hidden text.
    auto stars = field("******", 12, TextFieldAutoSize::LEFT);
    EXPECT_DOUBLE_EQ(input->textWidth(), stars->textWidth());
}

TEST_F(InputFieldTest, PressingElsewhereTakesFocusAwayAndDynamicFieldsIgnoreTyping) {
    host.tap(150, 150);
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(input->wantsTextInput());
    host.type("lost");
    EXPECT_EQ(input->text(), "");
    host.tap(100, 10);
    EXPECT_TRUE(input->hasFocus());
    // The field still has focus here, so it is the change of type alone that stops the typing.
    input->setType(TextFieldType::DYNAMIC);
    host.type("x");
    EXPECT_EQ(input->text(), "");
    EXPECT_FALSE(input->wantsTextInput());
}

TEST_F(InputFieldTest, APressPlacesTheCaret) {
    input->setText("abcdefghij");
    host.tap(2, 10);
    EXPECT_EQ(input->caretIndex(), 0);
    // A press beyond the end of the text puts the caret after the last character.
    host.tap(199, 10);
    EXPECT_EQ(input->caretIndex(), 10);
}

TEST_F(TextFieldTest, TheEditingLookShowsOnlyWithFocus) {
    // This test uses the plain fixture and its own host, because the input fixture taps the field
    // at once and the look without focus has to be drawn first.
    HeadlessHost host(120, 40);
    auto input = make<TextField>();
    input->setType(TextFieldType::INPUT);
    input->setBorder(true);
    input->setBorderColor(0x9D9D9C);
    input->setWidth(100);
    input->setHeight(24);
    host.stage().addChild(input);
    // Cloned so that the idle picture stays as it is while the host renders again.
    Ref<BitmapData> idle = host.render().clone();
    EXPECT_EQ(idle->getPixel32(0, 10), 0xFF9D9D9Cu) << "border";
    EXPECT_EQ(idle->getPixel32(50, 10), 0xFFFFFFFFu);
    host.tap(50, 10);
    const BitmapData& editing = host.render();
    // In an empty field the caret stands at the left gutter, where the idle field shows plain
    // paper.
    EXPECT_NE(editing.getPixel32(TextField::GUTTER, 10), 0xFFFFFFFFu) << "caret";
}
