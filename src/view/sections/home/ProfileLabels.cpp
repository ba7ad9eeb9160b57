/*
 * Lays out the strip once, in the constructor, and afterwards changes the fields and the picture
 * in place. column() draws a label on the caller's canvas and makes an empty value field in this
 * sprite, so no value shows until profileUpdate() runs, called from outside or through the
 * PROFILE_UPDATED listener. profileUpdate() reads the user model afresh each time and leaves the
 * name's line break and size, the ranking's limit and the picture's change of parent to the
 * helpers below it.
 */
#include "view/sections/home/ProfileLabels.h"

#include <fmt/format.h>

#include <algorithm>

#include "events/ZulmoEvent.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "framework/UpperCaseTextField.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "model/Utils.h"

namespace {

// Design units from the strip's top: the label art, then the value under it.
constexpr int LABEL_Y = 4;
constexpr int VALUE_Y = 14;
constexpr int VALUE_HEIGHT = 26;

// Left edges of the five columns, after the picture.
constexpr int NAME_X = 43;
constexpr int JOKERS_X = 109;
constexpr int LEVEL_X = 147;
constexpr int RANKING_X = 183;
constexpr int POINTS_X = 245;

}  // namespace

ProfileLabels::ProfileLabels(CanvasControl& canvas, const PointM& pos) : pos_(pos.cp()) {
    name_ = column(canvas, R::labelProfile, NAME_X, 60, "profile-username", true);
    jokers_ = column(canvas, R::labelProfileJoker, JOKERS_X, 30, "profile-user");
    level_ = column(canvas, R::labelLevel, LEVEL_X, 30, "profile-user");
    ranking_ = column(canvas, R::labelCurrentRanking, RANKING_X, 56, "profile-user");
    points_ = column(canvas, R::labelOveralPoints, POINTS_X, 84, "profile-user");
    profileUpdated_ = CentralEventSystem::singleton().listen(ZulmoEvent::PROFILE_UPDATED, this,
                                                             &ProfileLabels::onProfileUpdated);
}

rt::Ref<rt::TextField> ProfileLabels::column(CanvasControl& canvas, const rt::Rect& label, int x,
                                             int width, const char* style, bool multiline) {
    // add() moves the point it is called on, so each place starts from a cp() of pos_. Columns
    // must stay clear of each other: the name's runs from 43 to 103, and the jokers start at 109.
    canvas.drawSheetP(pos_.cp().add(x, LABEL_Y), label);
    const PointM area = pos_.cp().add(x, VALUE_Y).setR(width, VALUE_HEIGHT);
    return TextFieldMobile::setTextRect(this, style, "", area, false, multiline);
}

void ProfileLabels::onProfileUpdated(rt::Event&) {
    profileUpdate();
}

void ProfileLabels::profileUpdate() {
    // Without a user model the strip keeps what it last showed; a model without a small picture
    // keeps the previous picture beside the new texts.
    const UserModel* user = MainModel::instance().userModel.get();
    if (!user) {
        return;
    }
    if (user->picSmall) {
        showPicture(user->picSmall);
    }
    name_->setText(nameText(user->name));
    // Measures the text just set, so it has to come after setText.
    fitName();
    jokers_->setText(fmt::format("{}", user->jokers));
    level_->setText(std::to_string(user->level));
    ranking_->setText(rankingText(user->ranking));
    points_->setText(Utils::simplifyNumber(user->score));
}

// A guest's name is "Guest" and seven digits, wider than the column at the style's size.
void ProfileLabels::fitName() {
    const double room = name_->width() - 2 * rt::TextField::GUTTER;
    const double smallest = SMALLEST_NAME_SIZE * Device::f;
    double size = name_->getTextFormat().size.value_or(rt::TextDefaults::SIZE);
    // Goes down one device pixel at a time and lands exactly on the limit: with Device::f at 2 the
    // limit is 18, so 19.5 becomes 18.5, then 18. A name still too wide there stays so.
    while (name_->textWidth() > room && size > smallest) {
        size = std::max(smallest, size - 1);
        rt::TextFormat smaller;
        smaller.size = size;
        name_->setTextFormat(smaller);
    }
}

// The model makes a new picture whenever the player's picture changes, and another screen may
// have taken this one meanwhile.
void ProfileLabels::showPicture(const rt::Ref<rt::PictureView>& picture) {
    // The old picture is taken out only while it is still a child here; one that another parent
    // holds now is left alone.
    if (picture_ && picture_ != picture && picture_->parent() == this) {
        removeChild(picture_.get());
    }
    picture_ = picture;
    // Holds for a new picture and also for the same one after another parent took it, so a return
    // home places it again.
    if (picture_->parent() != this) {
        const PointM place = pos_.cp().add(picPos.x, picPos.y);
        picture_->setPosition(place.x, place.y);
        addChild(picture_);
    }
}

std::string ProfileLabels::nameText(const std::string& name) {
    std::string shown = UpperCaseTextField::toUpper(name);
    // Only the first blank breaks the line: "one two three" gives "ONE" above "TWO THREE".
    if (const std::size_t blank = shown.find(' '); blank != std::string::npos) {
        shown[blank] = '\n';
    }
    return shown;
}

std::string ProfileLabels::rankingText(int ranking) {
    // 999999 still shows as a number, 1000000 as "-".
    return ranking < NO_RANKING ? Utils::simplifyNumber(ranking) : "-";
}
