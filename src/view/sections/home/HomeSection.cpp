/*
 * Assembles the landing screen and links its parts through the central event system. onInit builds
 * the layout once, and each arrival resets what a game or another screen may have left behind.
 * Swipes become a selection number that is broadcast to the carousel items, and a tapped item
 * comes back as an event that starts the quiz section. The exit question has its own cycle of
 * listeners, which begins when the pop-up opens and ends with its answer or its closing.
 */
#include "view/sections/home/HomeSection.h"

#include <algorithm>

#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/SectionDirection.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/core/NativeApplication.h"
#include "view/game/online/Game.h"
#include "view/sections/login/LoginSection.h"
#include "view/sections/quiz/QuizSection.h"

namespace {

// Layout in design units, top to bottom.
constexpr int LOGO_Y = 20;
constexpr int LOGO_TO_SEPARATOR = 16;
constexpr int SEPARATOR_TO_BAND = 15;
constexpr int BAND_TO_SEPARATOR = 160;
constexpr int SEPARATOR_TO_STRIP = 20;
constexpr int STRIP_TO_GRID = 50;
constexpr int BAR_BOTTOM_MARGIN = 10;
/// Five gaps share the height a screen has beyond 2:3.
constexpr int GAPS = 5;
/// The confirmation's text starts this far into the pop-up's content area.
constexpr int QUESTION_TOP = 36;

void raise(const std::string& type, EventData data = {}) {
    ZulmoEvent event(type, std::move(data));
    CentralEventSystem::singleton().dispatchEvent(event);
}

}  // namespace

HomeSection::~HomeSection() = default;

void HomeSection::onInit() {
    MainModel& model = MainModel::instance();
    userController_ = model.userController;
    userModel_ = model.userModel;
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    addChild(canvas_);
    buildLayout();
    popUpExit_ = CentralEventSystem::singleton().listen(ZulmoEvent::POPUP_EXIT, this,
                                                        &HomeSection::onPopupExit);
    addEventListener(EVENT_TRANSITION_IN_COMPLETE, this, &HomeSection::onArrived);
    showHintOnce();
}

void HomeSection::buildLayout() {
    // Each use of e pushes down everything after it. If e is 4, the carousel moves by 4, the
    // second separator by 8, the strip by 12 and the grid by 16. The fifth gap is the one left
    // above the level bar, which hangs from the bottom edge.
    const int e = Device::extra(GAPS);
    canvas_->lock();
    canvas_->drawSheetP(PointM(0, LOGO_Y).centerX(R::logoTopo), R::logoTopo);
    const int separatorY = LOGO_Y + static_cast<int>(R::logoTopo.height) + LOGO_TO_SEPARATOR;
    canvas_->drawSheetP(PointM(0, separatorY).centerX(R::barraSeparadoraTop),
                        R::barraSeparadoraTop);

    const int bandTop =
        separatorY + static_cast<int>(R::barraSeparadoraTop.height) + SEPARATOR_TO_BAND + e;
    buildCarousel(bandTop);

    const int secondSeparatorY = bandTop + BAND_TO_SEPARATOR + e;
    canvas_->drawSheetP(PointM(0, secondSeparatorY).centerX(R::barraSeparadoraTop),
                        R::barraSeparadoraTop);
    const int stripY =
        secondSeparatorY + static_cast<int>(R::barraSeparadoraTop.height) + SEPARATOR_TO_STRIP + e;
    prfLbl_ = rt::make<ProfileLabels>(*canvas_, PointM(0, stripY).centerXv(ProfileLabels::WIDTH));
    addChild(prfLbl_);
    const int gridY = stripY + STRIP_TO_GRID + e;
    commands_ = rt::make<HomeCommands>(*canvas_, PointM(0, gridY).centerXv(HomeCommands::WIDTH));
    addChild(commands_);

    PointM bar = PointM(0, 0, BarScore::BAR_WIDTH, BarScore::BAR_HEIGHT)
                     .centerXv(BarScore::BAR_WIDTH)
                     .alignBottom()
                     .sub(0, BAR_BOTTOM_MARGIN);
    barScore_ = rt::make<BarScore>(*canvas_, bar);
    addChild(barScore_);
    canvas_->unlock();
}

void HomeSection::buildCarousel(int bandTop) {
    const int f = Device::f;
    // The mask stays on the band while the carousel slides under it.
    auto band = rt::make<Box>(CORE::stageWidthDevice(), Menu::BAND_HEIGHT * f, Colors::white);
    band->setY(bandTop * f);
    addChild(band);
    menu_ = rt::make<Menu>();
    // The items draw their pictures around their own origin, so the menu sits on the band's middle
    // line, not on its top edge. Unlike the canvas positions, these sprite coordinates are
    // multiplied by f here to get device units.
    menu_->setY((bandTop + Menu::BAND_HEIGHT / 2) * f);
    addChild(menu_);
    menu_->setMask(band);
    menuClick_ = CentralEventSystem::singleton().listen(ZulmoEvent::MENU_CLICK, this,
                                                        &HomeSection::onMenuClick);
}

void HomeSection::showHintOnce() {
    const std::string shown = LoginSection::loadItem(MESSAGE_SHOWN);
    // Each of the three conditions alone suppresses the hint. The flag is stored only when the
    // hint is really shown, so a player held back by one of the other two can still get it later.
    if (userModel_->can_edit == 0 || userController_->isDeviceConnected() || shown == "1") {
        return;
    }
    LoginSection::saveItem(MESSAGE_SHOWN, "1");
    MainModel::notify(MainModel::instance().getText(HINT_TEXT), 1);
}

void HomeSection::onTransitionIn() {
    raise(ZulmoEvent::EXIT_GAME);
    // Emptied on arrival and given "home" on leaving, so the trail back does not grow with every
    // round trip through this screen.
    CORE::backSection = {};
    swipes_.disconnect();
    // Swipes count only between arrival and leaving; onTransitionOut drops the connection before
    // the slide begins.
    swipes_ = menu_->gesture().swiped.add([this](double offsetX) { onSwipe(offsetX); });
    if (userModel_->invalidated) {
        userController_->updateScoreData();
    }
    prfLbl_->profileUpdate();
    endQuizMode();
    slideIn();
}

void HomeSection::endQuizMode() {
    // The cast gives null when there is no quiz section, and then there is nothing to end.
    if (auto* quiz = dynamic_cast<QuizSection*>(CORE::getSection("quiz"))) {
        quiz->destroy();
    }
}

void HomeSection::onArrived(rt::Event&) {
    barScore_->profileUpdated();
    // An empty profile after the slide means the player is no longer signed in.
    if (userModel_->name.empty() && userModel_->score == 0) {
        userController_->logout();
    }
}

void HomeSection::onTransitionOut() {
    CORE::backSection.push_back("home");
    swipes_.disconnect();
    slideOut();
}

void HomeSection::onSwipe(double offsetX) {
    // A swipe without offset (or one that is not a number) names no direction.
    if (!(offsetX > 0 || offsetX < 0)) {
        return;
    }
    // Swiping left from 2 gives 3; swiping left again gives 4, which is clamped back to 3. The
    // event is raised even when the selection stays, and the items then merely redraw at their
    // present size.
    direction_ = std::clamp(direction_ - (offsetX > 0 ? 1 : -1), 1, menuItens_);
    raise(ZulmoEvent::MENU_SWIPE, direction_);
}

void HomeSection::onMenuClick(ItemEvent& event) {
    if (const int* id = std::get_if<int>(&event.data)) {
        // The tapped item's id is the game type. It is set before the navigation, so the quiz
        // section can read it as soon as it opens.
        Game::currGameType = *id;
        CORE::gotoSection("quiz", SectionDirection::LEFT);
    }
}

// The event also comes while the sign-in screen is shown; the confirmation belongs to this
// screen, so it is only offered while this screen is the current one.
void HomeSection::onPopupExit(rt::Event&) {
    if (CORE::getCurrentSectionPath() != "home") {
        return;
    }
    // A repeated back key while the question is open reuses the same pop-up and listeners, so one
    // answer is not handled twice.
    if (!popShowing_) {
        pop_ = rt::make<SimplePopUp>(EXIT_POPUP, PopUp::SIMPLE, PopUp::YES_CANCEL);
        TextFieldMobile::setTextRect(pop_.get(), "popup", EXIT_QUESTION,
                                     pop_->drawArea().add(0, QUESTION_TOP), false, true, true);
        popShowing_ = true;
    }
    if (!popUpResponse_.active()) {
        CentralEventSystem& bus = CentralEventSystem::singleton();
        popUpResponse_ =
            bus.listen(ZulmoEvent::POPUP_RESPONSE, this, &HomeSection::onPopupResponse);
        popUpClosed_ = bus.listen(ZulmoEvent::POPUP_CLOSED, this, &HomeSection::onPopupClosed);
    }
    // Also reached when the pop-up already exists; it is then added again rather than built anew.
    addChild(pop_);
}

void HomeSection::onPopupResponse(ItemEvent& event) {
    const auto* answer = std::get_if<StatusId>(&event.data);
    // The event system carries the responses of other pop-ups too, so only an answer bearing this
    // pop-up's id counts.
    if (!answer || answer->id != static_cast<int>(EXIT_POPUP)) {
        return;
    }
    stopListeningToPopUp();
    // From here exitPopUp() returns null, although pop_ keeps its reference until the next
    // question replaces it.
    popShowing_ = false;
    if (PopUp::isPositive(event.data)) {
        rt::NativeApplication::instance().exit();
    }
}

void HomeSection::onPopupClosed(ItemEvent& event) {
    // A closing carries the bare pop-up id, whereas a response carries a StatusId with the answer.
    // Either one ends the cycle, so the next back key builds a new question.
    const int* id = std::get_if<int>(&event.data);
    if (!id || *id != static_cast<int>(EXIT_POPUP)) {
        return;
    }
    stopListeningToPopUp();
    popShowing_ = false;
}

void HomeSection::stopListeningToPopUp() {
    popUpResponse_.reset();
    popUpClosed_.reset();
}
