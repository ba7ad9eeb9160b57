/*
 * Checks the path from style sheet text to text fields: the reader turns rules into formats,
 * StyleManager looks them up by selector, and the two field factories apply them with sizes and
 * places scaled by the device factor. The fixture loads one small sheet at factor 1 or 2 and
 * supplies a parent for the fields. Sizes are cut to whole design units before they are
 * multiplied, so many expected values differ from plain doubling. Other tests cover parsing speed,
 * capitals, touch handling and transparent fills.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "TestSupport.h"
#include "framework/Colors.h"
#include "framework/StyleManager.h"
#include "framework/StyleSheet.h"
#include "framework/TextFieldMobile.h"
#include "framework/UpperCaseTextField.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"

namespace {

// The rules hold cases for the reader: a fractional size, a last declaration without a semicolon,
// a repeated selector, a list of selectors, a short colour and a selector that starts with a dot.
const char* kSheet = R"(
/* sizes in design units */
title { font-family: Robot_Bold_Condensed; font-size: 14px; color: #55D364; text-align: center; }
half { font-size: 13.5; font-weight: bold; font-style: italic; leading: 2px }
twice { font-size: 10px; color: #323A45 }
twice { font-size: 20px }
a, b { color: #fff }
.dotted { font-size: 30 }
)";

class StylesTest : public FrameworkTest {
  protected:
    // Picks the host size that gives the wanted factor, loads the sheet and makes a new parent. It
    // may be called more than once in a test; fields made earlier stay with the old parent.
    void useFactor(int f) {
        if (f == 1) {
            startHost(320, 480);
        } else {
            startHost(640, 960);
        }
        StyleManager::init(kSheet);
        parent = rt::make<rt::Sprite>();
    }
    rt::Ref<rt::Sprite> parent;
};

TEST_F(StylesTest, TheReaderKeepsRulesByExactSelector) {
    useFactor(1);
    rt::TextFormat title = StyleManager::getFormat("title");
    EXPECT_EQ(title.font, "Robot_Bold_Condensed");
    EXPECT_EQ(title.size, 14);
    EXPECT_EQ(title.color, 0x55D364u);
    EXPECT_EQ(title.align, rt::TextFormatAlign::CENTER);
    rt::TextFormat half = StyleManager::getFormat("half");
    EXPECT_EQ(half.size, 13.5);
    EXPECT_EQ(half.bold, true);
    EXPECT_EQ(half.italic, true);
    EXPECT_EQ(half.leading, 2);
    rt::TextFormat twice = StyleManager::getFormat("twice");
    EXPECT_EQ(twice.size, 20);
    EXPECT_FALSE(twice.color);  // the later rule replaces the earlier one
    // The selector list gives b the same rule as a, and the short colour #fff is widened to
    // 0xFFFFFF.
    EXPECT_EQ(StyleManager::getFormat("b").color, 0xFFFFFFu);
    // The dot is part of the selector, so a lookup without it finds nothing. A lookup that fails
    // gives an empty format and not an error.
    EXPECT_FALSE(StyleManager::getFormat("dotted").size);
    EXPECT_EQ(StyleManager::getFormat("missing"), rt::TextFormat{});
}

TEST(StyleSheetTest, ManySelectorsOfManyDeclarationsParseInLinearTime) {
    // 3,000 selectors sharing one rule of 3,000 declarations: 9 million entries if each
    // selector had its own copy.
    std::string sheet;
    for (int i = 0; i < 3000; ++i) {
        sheet += (i ? "," : "") + std::to_string(i);
    }
    sheet += "{";
    for (int i = 0; i < 3000; ++i) {
        sheet += "p" + std::to_string(i) + ":1;";
    }
    sheet += "}";
    const auto start = std::chrono::steady_clock::now();
    StyleSheet styles;
    styles.parseCSS(sheet);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A generous limit for work that grows with selectors plus declarations, but one that building
    // millions of separate entries is meant to exceed.
    EXPECT_LT(seconds, 1.0);
    ASSERT_EQ(styles.size(), 3000u);
    EXPECT_EQ(styles.getStyle("0"), styles.getStyle("2999"));
    EXPECT_EQ(styles.getStyle("17")->size(), 3000u);
}

TEST_F(StylesTest, SizesAreCutThenMultipliedByTheFactor) {
    struct Case {
        int f;
        const char* style;
        double size;
    };
    // The order of cutting and scaling shows in the half style: 13.5 is cut to 13 and then doubled
    // to 26, where doubling first would give 27. A missing style gives size 0.
    for (const Case& c : {Case{1, "title", 14}, Case{2, "title", 28}, Case{1, "half", 13},
                          Case{2, "half", 26}, Case{2, "missing", 0}}) {
        useFactor(c.f);
        auto field = TextFieldMobile::setText(parent.get(), c.style, "Goal");
        EXPECT_EQ(field->defaultTextFormat().size, c.size) << c.style << " at f " << c.f;
        EXPECT_EQ(field->text(), "Goal");
    }
}

TEST_F(StylesTest, SetTextPlacesInDesignUnitsAndKeepsOwnSizesForMinusOne) {
    useFactor(2);
    // The two -1 arguments leave the field at its default size, which is not scaled, while the
    // place 5, 7 becomes 10, 14.
    auto own = TextFieldMobile::setText(parent.get(), "title", "", -1, -1, 5, 7);
    EXPECT_EQ(own->parent(), parent.get());
    EXPECT_EQ(own->text(), "");
    EXPECT_EQ(own->x(), 10);
    EXPECT_EQ(own->y(), 14);
    EXPECT_FALSE(own->mouseEnabled());
    EXPECT_EQ(own->type(), rt::TextFieldType::DYNAMIC);
    EXPECT_EQ(own->autoSize(), rt::TextFieldAutoSize::NONE);
    EXPECT_EQ(own->width(), rt::TextField::DEFAULT_WIDTH);

    auto sized = TextFieldMobile::setText(parent.get(), "title", "x", 30, 12);
    EXPECT_EQ(sized->width(), 60);
    EXPECT_EQ(sized->height(), 24);
    // Zero is a real width and is applied; it is not another way to ask for the default.
    auto zero = TextFieldMobile::setText(parent.get(), "title", "x", 0, 12);
    EXPECT_EQ(zero->width(), 0);
    auto touchable = TextFieldMobile::setText(parent.get(), "title", "x", 10, 10, 0, 0, true);
    EXPECT_TRUE(touchable->mouseEnabled());
}

TEST_F(StylesTest, SetTextRectLandsOnWholeDesignUnits) {
    struct Case {
        PointM rect;
        double x, y, w, h;
    };
    useFactor(2);
    // The final false switches the factor off, so these rectangles are in device units. At factor
    // 2, 25 is 12.5 design units, cut to 12 and placed at 24; a width of 35 becomes 17 and then
    // 34.
    PointM odd(25, 10, 590, 84, false);
    PointM narrow(0, 0, 35, 10, false);
    PointM keepHeight(0, 0, 40, -2, false);
    PointM zeroHeight(0, 0, 40, -1, false);
    for (const Case& c : {Case{odd, 24, 10, 590, 84}, Case{narrow, 0, 0, 34, 10}}) {
        auto field = TextFieldMobile::setTextRect(parent.get(), "title", "x", c.rect);
        EXPECT_EQ(field->x(), c.x);
        EXPECT_EQ(field->y(), c.y);
        EXPECT_EQ(field->width(), c.w);
        EXPECT_EQ(field->height(), c.h);
    }
    // -1 device unit at f 2 is 0 design units: the height becomes 0 (an empty box).
    auto flat = TextFieldMobile::setTextRect(parent.get(), "title", "x", zeroHeight);
    EXPECT_EQ(flat->height(), 0);
    // A height of -2 device units is -1 design unit, the value that keeps the default height.
    auto kept = TextFieldMobile::setTextRect(parent.get(), "title", "x", keepHeight);
    EXPECT_EQ(kept->height(), rt::TextField::DEFAULT_HEIGHT);
    // At factor 1 a device unit is a design unit, so the odd width of 35 survives.
    useFactor(1);
    auto one = TextFieldMobile::setTextRect(parent.get(), "title", "x", narrow);
    EXPECT_EQ(one->width(), 35);
}

TEST_F(StylesTest, AddTextFieldAppliesAlignmentUppercaseAndSizesLast) {
    useFactor(1);
    TextFieldProperties properties;
    properties.text = "extra time";
    // Replaces the centred alignment that the title rule sets.
    properties.textAlign = "right";
    properties.uppercase = true;
    // With automatic sizing off, the field keeps the width and height given below instead of
    // fitting its text.
    properties.autoSize = "none";
    properties.width = 120;
    properties.height = 30;
    auto field = StyleManager::addTextField(parent.get(), "title", properties);
    EXPECT_NE(dynamic_cast<UpperCaseTextField*>(field.get()), nullptr);
    EXPECT_EQ(field->text(), "EXTRA TIME");
    EXPECT_EQ(field->defaultTextFormat().align, rt::TextFormatAlign::RIGHT);
    EXPECT_EQ(field->width(), 120);
    EXPECT_EQ(field->height(), 30);
    EXPECT_EQ(parent->getChildAt(parent->numChildren() - 1), field.get());
}

TEST_F(StylesTest, AnUpperCaseFieldShowsCapitalsWhateverHandleSetsItsText) {
    TextFieldProperties properties;
    properties.uppercase = true;
    // Held through the base class on purpose: the capitals must come from the field itself,
    // whichever type of handle a caller has.
    rt::Ref<rt::TextField> field = StyleManager::addTextField(parent.get(), "title", properties);
    field->setText("half time");
    EXPECT_EQ(field->text(), "HALF TIME");
    field->appendText(" é");
    // Appended text is converted too, and so are letters outside ASCII.
    EXPECT_EQ(field->text(), "HALF TIME É");
    rt::Ref<rt::TextField> made = rt::make<UpperCaseTextField>();
    made->setText("abc");
    EXPECT_EQ(made->text(), "ABC");
}

TEST_F(StylesTest, FieldsAutoSizeFromTheLeftUnlessToldOtherwise) {
    useFactor(1);
    auto field = StyleManager::addTextField(parent.get(), "title", {});
    EXPECT_EQ(field->autoSize(), rt::TextFieldAutoSize::LEFT);
    EXPECT_FALSE(field->multiline());
    EXPECT_FALSE(field->mouseEnabled());
}

TEST_F(StylesTest, ALabelOverAButtonLetsThePressThrough) {
    useFactor(1);
    auto button = rt::make<rt::Sprite>();
    // The button needs a drawn shape to be hit; the label covers exactly the same 100 by 40 area.
    button->graphics().beginFill(0x000000);
    button->graphics().drawRect(0, 0, 100, 40);
    stage().addChild(button);
    auto label = TextFieldMobile::setText(button.get(), "title", "PLAY", 100, 40);
    // The label lies on top at this point but takes no mouse input, so the button below is the
    // target. Once the label is enabled it takes the press itself.
    EXPECT_EQ(stage().pointerTarget(50, 20), button.get());
    label->setMouseEnabled(true);
    EXPECT_EQ(stage().pointerTarget(50, 20), label.get());
}

TEST_F(StylesTest, SecondInstancesAreRefused) {
    // Both shared objects are made first, so that the constructions below count as second ones.
    StyleManager::instance();
    TextFieldMobile::instance();
    try {
        StyleManager second;
        FAIL() << "constructed a second style manager";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "StyleManager can only be accessed through StyleManager.instance");
    }
    try {
        TextFieldMobile second;
        FAIL() << "constructed a second factory";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "TextFieldMobile can only be accessed through TextFieldMobile.instance");
    }
}

TEST_F(StylesTest, TransparentFillsTransparentThoughItEqualsWhite) {
    EXPECT_EQ(Colors::transparent, Colors::white);
    rt::BitmapData clear(4, 4, true, Colors::transparent);
    // In a bitmap with transparency the fill colour's top byte is its alpha, which is 0 here, so
    // the pixel is clear although the colour value equals white. Without transparency the alpha is
    // forced to 0xFF and the same constant gives solid white.
    EXPECT_EQ(clear.getPixel32(1, 1) >> 24, 0u);
    rt::BitmapData opaque(4, 4, false, Colors::transparent);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFFFFFFFu);
}

}  // namespace
