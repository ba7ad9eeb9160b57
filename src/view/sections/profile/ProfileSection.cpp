/*
 * Lays the profile out once in onInit() and from then on only feeds it values from MainModel's
 * user record. The builders stack rows y0 to y5 in design units, each row counted from the one
 * above; fixed art goes onto the canvas, while changing figures sit in child fields. refresh()
 * copies the record into those children at build time and before each slide-in. onArrived() then
 * restarts the motion once the screen stands still, and onLeft() puts graph and rings back so that
 * the next visit begins from nothing.
 */
#include "view/sections/profile/ProfileSection.h"

#include <cmath>

#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "view/components/TopBar.h"
#include "view/sections/profile/DataBarLayout.h"

namespace {

// Layout in design units: the rows from the top and the places within them.
constexpr int BLOCK_WIDTH = 295;
constexpr int HEADER_GAP = 4;
constexpr int GAPS = 4;
constexpr int Y0_TO_Y1 = 12;
constexpr int Y1_TO_Y2 = 80;
constexpr int Y2_TO_Y3 = 60;
constexpr int Y3_TO_Y4 = 135;
constexpr int Y4_TO_Y5 = 15;
constexpr int TROPHIES_CAPTION_X = 246;
constexpr int TROPHIES_X = 226;
constexpr int GAME_TROPHIES_Y = 6;
constexpr int MONTH_TROPHIES_X = 267;
constexpr int MONTH_TROPHIES_Y = 1;
constexpr int TROPHY_COUNT_WIDTH = 16;
constexpr int TROPHY_COUNT_HEIGHT = 20;
constexpr int PICTURE_SIZE = 60;
constexpr int NAME_X = 65;
constexpr int NAME_Y = 10;
constexpr int NAME_WIDTH = 120;
constexpr int NAME_HEIGHT = 24;
constexpr int NAME_TO_LEVEL = 2;
constexpr int LEVEL_HEIGHT = 18;
constexpr int RIGHT_RING_X = 237;
constexpr int RING_SIZE = 58;
constexpr int RING_VALUE_Y = 20;
constexpr int RING_VALUE_HEIGHT = 42;
constexpr int BAR_BOTTOM = 52;
/// Keeps a fraction that should be whole (0.29 × 100) from falling one short.
constexpr double ROUNDING_SLACK = 1e-9;

// Looked up again at each call, so nothing here keeps an old record; the model must already hold a
// user record when the section is built.
const UserModel& player() {
    return *MainModel::instance().userModel;
}

// Cuts towards zero instead of rounding, so 45.6 gives 45. Infinity and NaN give 0, because
// converting them to int is undefined.
int wholeDegrees(double angle) {
    return std::isfinite(angle) ? static_cast<int>(std::trunc(angle + ROUNDING_SLACK)) : 0;
}

}  // namespace

// The cast keeps the division from being done in whole numbers: 3 won of 8 is 0.375, or 135
// degrees. With nothing played the quotient is NaN or infinite, which wholeDegrees() turns into 0.
int ProfileSection::wonAngle(int gamesWon, int gamesPlayed) {
    return wholeDegrees(static_cast<double>(gamesWon) / gamesPlayed * 360);
}

int ProfileSection::percentAngle(double gamesPercent) {
    return wholeDegrees(gamesPercent * 360);
}

// Because the value is cut and not rounded, 0.999 still reads "99%"; "100%" needs a full fraction.
std::string ProfileSection::percentText(double gamesPercent) {
    return std::to_string(wholeDegrees(gamesPercent * 100)) + "%";
}

// Later blanks stay, so "Ann Lee Fox" becomes "Ann" above "Lee Fox"; a name without a blank stays
// on one line.
std::string ProfileSection::nameText(const std::string& name) {
    std::string shown = name;
    if (const std::size_t blank = shown.find(' '); blank != std::string::npos) {
        shown[blank] = '\n';
    }
    return shown;
}

void ProfileSection::onInit() {
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    addChild(canvas_);
    // The lock spans the drawing of the child components too, since they are handed the same
    // canvas; the unlock() below has to stay after the last of them.
    canvas_->lock();
    TopBar(*canvas_, "home", TopBar::SETTINGS);
    const int e = Device::extra(GAPS);
    const double x0 = (CORE::stageWidthDef() - BLOCK_WIDTH) / 2;
    const int y0 = TopBar::height() + HEADER_GAP + e;
    const int y1 = y0 + Y0_TO_Y1;
    buildHeader(x0, y0);
    buildTrophies(x0, y1);
    buildPlayer(x0, y1);

    // With e at 0, y2 lies 92 units below y0, y3 152 and the ring captions 287; e is added once
    // each to y0, y2 and y3, so a row moves by all the gaps above it.
    const int y2 = y1 + Y1_TO_Y2 + e;
    DataBarLayout(PointM(0, y2), *canvas_);
    values_ = rt::make<DataBarValores>(PointM(0, y2));
    addChild(values_);

    const int y3 = y2 + Y2_TO_Y3 + e;
    graph_ = rt::make<ScoreMonthGraph>(*canvas_, PointM(0, y3));
    addChild(graph_);
    buildRings(x0, y3 + Y3_TO_Y4);

    // The bar is counted from the bottom edge of the stage, not from the rows above, so it stays
    // put when their gaps change.
    barScore_ = rt::make<BarScore>(*canvas_, PointM(x0, CORE::stageHeightDef() - BAR_BOTTOM));
    addChild(barScore_);
    // Must follow all the builders: it dereferences the fields, rings, values and graph without
    // checking them.
    refresh();
    canvas_->unlock();
    addEventListener(EVENT_TRANSITION_IN_COMPLETE, this, &ProfileSection::onArrived);
    addEventListener(EVENT_TRANSITION_OUT_COMPLETE, this, &ProfileSection::onLeft);
}

void ProfileSection::buildHeader(double x0, int y0) {
    canvas_->drawSheetP(PointM(x0, y0), R::labelProfile);
    canvas_->drawSheetP(PointM(x0 + TROPHIES_CAPTION_X, y0), R::labelThrophiesWon);
}

void ProfileSection::buildTrophies(double x0, int y1) {
    trophiesButton_ = PointM(x0 + TROPHIES_X, y1).setRect(R::trofeusGanhos);
    canvas_->createSheetButtonP(trophiesButton_, R::trofeusGanhos, R::trofeusGanhos,
                                [this](const EventData&) { openTrophies(); });
    const PointM game =
        PointM(x0 + TROPHIES_X, y1 + GAME_TROPHIES_Y).setR(TROPHY_COUNT_WIDTH, TROPHY_COUNT_HEIGHT);
    // Two fields in different styles share one rectangle; refresh() writes the count to both and
    // shows one, so the style changes without restyling a field.
    gameTrophies_ = TextFieldMobile::setTextRect(this, "trophiesWon", "", game);
    gameTrophiesMany_ = TextFieldMobile::setTextRect(this, "trophiesWonMin", "", game);
    const PointM month = PointM(x0 + MONTH_TROPHIES_X, y1 + MONTH_TROPHIES_Y)
                             .setR(TROPHY_COUNT_WIDTH, TROPHY_COUNT_HEIGHT);
    monthTrophies_ = TextFieldMobile::setTextRect(this, "trophiesWon", "", month);
}

void ProfileSection::buildPlayer(double x0, int y1) {
    // Only the place is kept here; showPicture() puts the picture there whenever the record has
    // one.
    picturePlace_ = PointM(x0, y1).setR(PICTURE_SIZE, PICTURE_SIZE);
    const std::string& name = player().name;
    // An empty name is laid out as "n/a", so there is a line of text to measure for the level's
    // position.
    name_ = TextFieldMobile::setTextRect(
        this, "profilePlayerName", nameText(name.empty() ? "n/a" : name),
        PointM(x0 + NAME_X, y1 + NAME_Y).setR(NAME_WIDTH, NAME_HEIGHT), false, true, true, "left");
    // The level line stays where the name laid out at build time ends.
    const double nameBottom = name_->y() + rt::TextField::GUTTER + name_->textHeight();
    PointM level = PointM(x0 + NAME_X, 0).setR(NAME_WIDTH, LEVEL_HEIGHT);
    // The measured bottom is already in device units, so y is set directly and only the gap is
    // scaled: at a factor of 2, a bottom of 151.6 gives 151 + 4 = 155.
    level.y = std::trunc(nameBottom) + NAME_TO_LEVEL * Device::f;
    level_ = TextFieldMobile::setTextRect(this, "profilePlayerLevel", "", level);
}

void ProfileSection::buildRings(double x0, int y4) {
    canvas_->drawSheetP(PointM(x0, y4), R::labelGamesPlayed);
    canvas_->drawSheetP(PointM(0, y4).centerX(R::labelGamesWon), R::labelGamesWon);
    canvas_->drawSheetP(PointM(x0 + RIGHT_RING_X, y4), R::labelCorrectAnswers);

    const int y5 = y4 + Y4_TO_Y5;
    const PointM circle = PointM(x0, y5).setR(RING_SIZE, RING_SIZE);
    canvas_->drawSheetP(circle, R::greenCircle);
    played_ = ringValue(circle, "circleValue");

    // Centred on the stage like its caption, while the outer two are placed from x0. Each value
    // field is made after its ring so that it lies above it.
    const PointM middle = PointM(0, y5).centerXv(RING_SIZE).setR(RING_SIZE, RING_SIZE);
    wonRing_ = rt::make<AnimatedDonut>(middle);
    addChild(wonRing_);
    won_ = ringValue(middle, "donutValue");

    const PointM right = PointM(x0 + RIGHT_RING_X, y5).setR(RING_SIZE, RING_SIZE);
    percentRing_ = rt::make<AnimatedDonut>(right);
    addChild(percentRing_);
    percent_ = ringValue(right, "donutValue");
}

rt::Ref<rt::TextField> ProfileSection::ringValue(const PointM& circle, const char* style) {
    // The copy keeps the ring's own place unchanged while the field is moved down and resized.
    return TextFieldMobile::setTextRect(
        this, style, "", circle.cp().add(0, RING_VALUE_Y).setR(RING_SIZE, RING_VALUE_HEIGHT));
}

void ProfileSection::refresh() {
    const UserModel& user = player();
    // 99 still takes the normal style, 100 the smaller one.
    const bool many = user.trophiesGameTotal >= MANY_TROPHIES;
    const std::string trophies = std::to_string(user.trophiesGameTotal);
    gameTrophies_->setText(trophies);
    gameTrophiesMany_->setText(trophies);
    gameTrophies_->setVisible(!many);
    gameTrophiesMany_->setVisible(many);
    monthTrophies_->setText(std::to_string(user.trophiesMonthTotal));
    name_->setText(nameText(user.name));
    level_->setText("LEVEL " + std::to_string(user.level));
    played_->setText(std::to_string(user.gamesPlayed));
    won_->setText(std::to_string(user.gamesWon));
    percent_->setText(percentText(user.gamesPercent));
    animateRings();
    values_->profileUpdated();
    // This also starts a reveal; on a visit, onArrived() replaces it with a new one after the
    // slide.
    graph_->updateHistory();
    showPicture();
}

void ProfileSection::animateRings() {
    const UserModel& user = player();
    wonRing_->animate(wonAngle(user.gamesWon, user.gamesPlayed), -1, RING_DELAY);
    percentRing_->animate(percentAngle(user.gamesPercent), -1, RING_DELAY);
}

// The model makes a new picture whenever the player's picture changes.
void ProfileSection::showPicture() {
    const rt::Ref<rt::PictureView>& picture = player().picBig;
    // The old picture is removed only while it is still a child here, as another container may
    // have taken it since.
    if (picture_ && picture_ != picture && picture_->parent() == this) {
        removeChild(picture_.get());
    }
    picture_ = picture;
    // A picture already in place is left alone; one that sits elsewhere is positioned and added
    // again. Without a picture the place stays empty.
    if (picture_ && picture_->parent() != this) {
        picture_->setPosition(picturePlace_.x, picturePlace_.y);
        addChild(picture_);
    }
}

void ProfileSection::openTrophies() {
    auto popUp = rt::make<PopUpTrophies>();
    // Only a weak reference is kept, so the display list decides how long the dialog lives.
    popUp_ = popUp;
    addChild(popUp);
}

PopUpTrophies* ProfileSection::trophiesPopUp() const {
    rt::Ref<PopUpTrophies> popUp = popUp_.lock();
    // A dialog can outlive its removal if something else still holds it, so having a parent is
    // what counts as open.
    return popUp && popUp->parent() ? popUp.get() : nullptr;
}

void ProfileSection::onTransitionIn() {
    // The graph is covered and the figures renewed before the slide begins, so old values do not
    // slide in.
    graph_->hideGraph();
    refresh();
    slideIn();
}

void ProfileSection::onArrived(rt::Event&) {
    graph_->animateGraph();
    // The level bar is updated here and not in refresh(), so its figures change only after
    // arrival.
    barScore_->profileUpdated();
    animateRings();
}

void ProfileSection::onTransitionOut() {
    slideOut();
}

void ProfileSection::onLeft(rt::Event&) {
    // Runs once the slide-out is complete, so the reset is not seen.
    graph_->hideGraph();
    wonRing_->reset();
    percentRing_->reset();
}
