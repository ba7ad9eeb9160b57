/*
 * Stacks one input field per player on the mode's sprite, each over a grey strip, with the title
 * and the Play button on the canvas. Play collects the texts in field order and passes them to the
 * mode, which replaces this screen during that very call. The back control works through an event
 * that the mode listens for.
 */
#include "view/game/playpass/QuizUsersNames.h"

#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/PointM.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "runtime/display/InputEvents.h"
#include "view/components/TopBar.h"
#include "view/game/playpass/PlayAndPass.h"

namespace {

constexpr int TITLE_BELOW_BAR = 14;
constexpr int FIELDS_BELOW_TITLE = 14;
constexpr int STRIP_GAP = 6;
constexpr int FIELD_TOP = 10;
constexpr int FIELD_HEIGHT = 28;
/// On iOS the focused field rises clear of the keyboard's edge.
constexpr int IOS_FOCUS_RISE = 10;

}  // namespace

QuizUsersNames::QuizUsersNames(PlayAndPass& mode, CanvasControl& canvas, int players)
    : mode_(mode), canvas_(canvas), players_(players) {
    draw();
}

// The zero is a fixed character, not padding: index 0 gives "PLAYER 01" and index 3 gives "PLAYER
// 04".
std::string QuizUsersNames::defaultName(int index) {
    return "PLAYER 0" + std::to_string(index + 1);
}

// Texts are passed on as they stand. A field emptied by its focus and left that way yields an
// empty name, as the default is not put back.
std::vector<std::string> QuizUsersNames::names() const {
    std::vector<std::string> texts;
    for (const rt::Ref<rt::TextField>& field : fields_) {
        texts.push_back(field->text());
    }
    return texts;
}

void QuizUsersNames::play() {
    // The mode destroys this screen before the call returns, so nothing after it may touch a
    // member. The names are a separate vector and outlast the screen for the length of the call.
    mode_.usersNamesDefined(names());
}

void QuizUsersNames::draw() {
    canvas_.lock();
    TopBar(canvas_, "", TopBar::NONE, ZulmoEvent(ZulmoEvent::BACK_TO_USER_SELECTION));
    const int titleTop = TopBar::height() + TITLE_BELOW_BAR;
    canvas_.drawSheetP(PointM(0, titleTop).centerX(R::PlayAndPassNames), R::PlayAndPassNames);

    const double stripStep = R::btPlayBlue.height + STRIP_GAP;
    double top = titleTop + R::PlayAndPassNames.height + FIELDS_BELOW_TITLE;
    // `top` advances after every field, so it ends one step below the last strip, where Play goes:
    // with 3 players the fields stand at 0, 1 and 2 steps and Play at 3.
    for (int i = 0; i < players_; ++i, top += stripStep) {
        addField(i, top);
    }
    canvas_.createSheetButtonP(PointM(0, top).centerX(R::btPlayBlue), R::btPlayBlue, R::btPlayBlue,
                               buttons_.bind([this](const EventData&) { play(); }));
    canvas_.unlock();
}

void QuizUsersNames::addField(int index, double top) {
    rt::DisplayObjectContainer& parent = mode_.sprite();
    const PointM at = PointM(0, top).centerX(R::btPlayBlue);
    auto strip = rt::make<Box>(R::btPlayBlue.width * Device::f, R::btPlayBlue.height * Device::f,
                               Colors::mediumGray);
    strip->setPosition(at.x, at.y);
    // Added before the text field, so the strip lies behind the text.
    parent.addChild(strip);

    const rt::Rect area = at.clean();
    rt::Ref<rt::TextField> field = TextFieldMobile::setText(
        &parent, "playAndPassUsernames", defaultName(index), R::btPlayBlue.width, FIELD_HEIGHT,
        area.x, area.y + FIELD_TOP, true);
    field->setType(rt::TextFieldType::INPUT);
    field->setMaxChars(MAX_CHARS);
    // The listeners belong to the field itself; capturing a counted reference in them would keep
    // the field alive for good.
    rt::TextField* raw = field.get();
    field->addListener(rt::FocusEvent::FOCUS_IN, [raw](rt::Event& event) {
        // Reacts to the field's own focus, not to an event that reached it from another object.
        if (event.target() == raw) {
            onFocusIn(*raw);
        }
    });
    field->addListener(rt::FocusEvent::FOCUS_OUT, [raw](rt::Event& event) {
        if (event.target() == raw) {
            onFocusOut(*raw);
        }
    });
    // Kept in player order, which names() relies on.
    fields_.push_back(field);
}

// Emptied on every focus, so a player never has to delete a default or an earlier name.
void QuizUsersNames::onFocusIn(rt::TextField& field) {
    field.setText("");
    if (Device::ios()) {
        field.setY(field.y() - IOS_FOCUS_RISE * Device::f);
    }
}

// Lowers the field by exactly what onFocusIn raised it, so repeated focus changes do not make it
// drift.
void QuizUsersNames::onFocusOut(rt::TextField& field) {
    if (Device::ios()) {
        field.setY(field.y() + IOS_FOCUS_RISE * Device::f);
    }
}
