#pragma once
// What the three list screens of the ranking area share: the list's place, the strip with the
// players online, the course of a list request and the rows of a list reply.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/CentralEventSystem.h"
#include "framework/PointM.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"

namespace rt {
class DisplayObjectContainer;
}
class CanvasControl;
class ZulmoEvent;

class ListScreen {
  public:
    static constexpr int LIST_WIDTH = 300;
    static constexpr int LIST_HEIGHT = 310;
    /// The height of the buttons along the bottom edge and of the strip right above them.
    static constexpr int BOTTOM_HEIGHT = 48;
    static constexpr int STRIP_HEIGHT = 22;
    /// Each of the two buttons between the league screens.
    static constexpr int BUTTON_WIDTH = 159;
    /// Overlay watchdog tick of the retry or give-up.
    static constexpr int WAIT_TICK = 8;
    /// Text 34: "We couldn't process you request, please try again...".
    static constexpr int GIVE_UP_TEXT = 34;

    /// A canvas the size of the stage added to `screen`, with the top bar whose back control
    /// goes home; left locked for the rest of the screen's art.
    static rt::Ref<CanvasControl> openCanvas(rt::DisplayObjectContainer& screen);
    /// The list's rectangle, centred across the screen with its top at `top` design units.
    static PointM listRect(int top);
    /// The place of the left one of the two buttons between the league screens.
    static PointM bottomPair();
    /// The dark strip with "ONLINE PLAYERS " and the count known now, above the bottom buttons.
    static void drawOnlinePlayers(rt::DisplayObjectContainer& screen);
    /// The strip with its top at `top` design units.
    static void drawOnlinePlayers(rt::DisplayObjectContainer& screen, double top);
    /// Shows the overlay, the top bar left free, with "Loading list data".
    static void showWaiting();
    /// showWaiting with `callback` at the watchdog tick, held by the returned handle.
    [[nodiscard]] static rt::Registration waitForList(std::function<void()> callback);
    /// The league screens' give-up: text 34, then home.
    static void giveUp();
    /// The reply's rows; none when its `values` is no list.
    static const nlohmann::json& rowsOf(const ZulmoEvent& reply);
};

/// One list request of a screen, from the request to its end: the reply is heard and the overlay
/// waits until the course ends, so a reply or a wait callback after the end is dropped.
class ListCourse {
  public:
    /// Sends the request and hears its reply with `onReply` (once, however often sent).
    template <class Owner>
    void request(const std::string& replyType, const std::string& action,
                 const nlohmann::json& vars, Owner* owner, void (Owner::*onReply)(ZulmoEvent&)) {
        send(replyType, action, vars);
        if (!reply_.active()) {
            reply_ = CentralEventSystem::singleton().listen(replyType, owner, onReply);
        }
    }
    /// ListScreen::waitForList with `callback`, until the course ends.
    void wait(std::function<void()> callback);
    /// The wait whose callback ends the course and gives up.
    void waitToGiveUp();
    void end();

  private:
    static void send(const std::string& replyType, const std::string& action,
                     const nlohmann::json& vars);

    rt::Registration reply_;
    rt::Registration wait_;
};
