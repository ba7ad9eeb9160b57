/*
 * Lays out the shared parts of the result screens from the stage's top and bottom edges. Callers
 * draw the frame first, then add the list, whose place follows from the same titleTop as the
 * title. Positions start as design units in a PointM, while boxes and bars take device pixels,
 * hence the factor Device::f on their sizes.
 */
#include "view/sections/quiz/RoundScreenFrame.h"

#include <algorithm>
#include <memory>

#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "runtime/display/Sprite.h"
#include "touchlist/RankListItemRender.h"
#include "touchlist/ZulmoList.h"
#include "view/components/BarTimerSimple.h"
#include "view/components/TopBar.h"
#include "view/game/online/Game.h"

namespace round_screen {

int titleTop() {
    return TopBar::height() + TITLE_GAP;
}

rt::Ref<BarTimerSimple> drawFrame(rt::Sprite& parent, CanvasControl& canvas,
                                  const std::string& title, const std::string& waiting) {
    const int f = Device::f;
    TopBar(canvas, "home", TopBar::NONE, ZulmoEvent(ZulmoEvent::EXIT_GAME));
    TextFieldMobile::setTextRect(
        &parent, "round-results-title", title,
        PointM(0, titleTop()).centerXv(TITLE_WIDTH).setR(TITLE_WIDTH, TITLE_HEIGHT));

    // The strip, the bar and the waiting label are all measured up from this height, so they stay
    // at the bottom edge on taller stages.
    const int stageHeight = static_cast<int>(CORE::stageHeightDef());
    PointM strip = PointM(0, stageHeight - STRIP_HEIGHT).setR(CORE::stageWidthDef(), STRIP_HEIGHT);
    auto box = rt::make<Box>(CORE::stageWidthDevice(), STRIP_HEIGHT * f, Colors::darkBlue);
    box->setY(strip.y);
    parent.addChild(box);
    TextFieldMobile::setTextRect(&parent, "scores-online-players",
                                 "ONLINE PLAYERS " + std::to_string(Game::onlinePlayers), strip);

    const int barWidth = static_cast<int>(R::itemListScore.width);
    PointM bar = PointM(0, stageHeight - BAR_BOTTOM).centerXv(barWidth);
    // The point already holds device pixels, so only the width and height are multiplied by f.
    auto timer = rt::make<BarTimerSimple>(static_cast<int>(bar.x), static_cast<int>(bar.y),
                                          barWidth * f, BAR_HEIGHT * f);
    parent.addChild(timer);
    // On a stage 480 high the bar starts at 440 and the label at 480 - 40 - 20 - 15 = 405. Its
    // middle is then at 420, 20 above the bar.
    TextFieldMobile::setTextRect(&parent, "waiting-results", waiting,
                                 PointM(0, stageHeight - BAR_BOTTOM - LABEL_GAP - LABEL_HEIGHT / 2)
                                     .centerXv(TITLE_WIDTH)
                                     .setR(TITLE_WIDTH, LABEL_HEIGHT));
    return timer;
}

rt::Ref<ZulmoList> addList(rt::Sprite& parent, const std::vector<RankedUserModel>& rows) {
    std::vector<EventData> data;
    data.reserve(rows.size());
    for (const RankedUserModel& row : rows) {
        // Each row is copied into its own shared object, so the list doesn't depend on the
        // caller's vector after this returns.
        data.emplace_back(std::make_shared<RankedUserModel>(row));
    }
    // Whole rows only, so that the last one shown is not cut against the waiting label.
    const int rowHeight = RankListItemRender::_height() / Device::f;
    // The division drops the remainder before multiplying back: with rows 40 high and no extra
    // height, 310 / 40 = 7, and the list becomes 280 high.
    const int height = (LIST_HEIGHT + Device::extra(1)) / rowHeight * rowHeight;
    PointM place = PointM(0, titleTop() + LIST_GAP).centerXv(LIST_WIDTH).setR(LIST_WIDTH, height);
    auto list =
        rt::make<ZulmoList>(std::move(data), ItemRendererClass::of<RankListItemRender>(), place);
    const auto own =
        std::find_if(rows.begin(), rows.end(), [](const RankedUserModel& row) { return row.me; });
    // The first row marked as the player's own counts. Without one, as with an empty list, no
    // scrolling is asked for.
    if (own != rows.end()) {
        list->showRow(static_cast<int>(own - rows.begin()));
    }
    parent.addChild(list);
    return list;
}

}  // namespace round_screen
