#pragma once
// The application model: one object for the whole run that owns the HTTP API client and the
// user controller, holds the tables the server and the data files supply, handles the back key
// and the loss of the network, and offers the shortcuts every screen uses.
//
// The data step of start-up fills `texts` and `achivments` directly, in file order:
//     MainModel::instance().texts.push_back(entry);

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/vo/AvatarVO.h"
#include "model/vo/ConfigsVO.h"
#include "model/vo/LeagueVO.h"
#include "model/vo/LevelVO.h"
#include "model/vo/ResourceVO.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"
#include "runtime/core/Signal.h"

namespace rt {
class KeyboardEvent;
}
class APICall;
class FacebookController;
class Red5Conn;
class RoomController;
class ILoading;
class UserController;
class UserModel;

/// The player's way to the next level, as the level bars show it.
struct LevelProgress {
    int remain = 0;
    int levelScore = 0;
    /// 0.5 half way; 0 when the level spans no points.
    double percent = 0;
};

class MainModel {
  public:
    /// The one model, made on first use.
    static MainModel& instance();
    /// Refused once the model exists: "Model can only be accessed through SiteModel.instance".
    MainModel();
    ~MainModel();
    MainModel(const MainModel&) = delete;
    MainModel& operator=(const MainModel&) = delete;

    /// Drops the model, its objects and the tables, so the next instance() starts afresh (tests).
    static void resetForTests();

    /// Starts the model's objects in the order each relies on; called once at start-up.
    void init();

    static void notify(const std::string& message, int status = 2, double seconds = 4,
                       double delay = 0, bool bottom = false);
    /// The overlay registered as "loading"; a stand-in that does nothing while none is.
    static ILoading& loading();
    /// Loads the two list pictures and the picture of every avatar already in `avatars`.
    static void loadGameImages();

    /// The entries of the texts file, positions 0 to 39; the data step refuses fewer.
    static constexpr std::size_t TEXT_COUNT = 40;

    /// The text at position `id` of the texts table; out of range is a programming error.
    std::string getText(int id) const;
    /// The games service's identifier of achievement `id`; none when the table lacks it.
    std::optional<std::string> getAchievment(int id) const;
    LevelProgress toNextLevel() const;

    /// Back-key handling (the application's key events).
    void onKeyDown(rt::KeyboardEvent& event);
    void onKeyUp(rt::KeyboardEvent& event);

    static rt::Ref<APICall> API;
    /// The game-server link.
    static rt::Ref<Red5Conn> RED5;
    /// The round room the online game has joined.
    static rt::Ref<RoomController> ROOM;
    static inline ConfigsVO configs;
    static inline std::vector<LevelVO> levels;
    static inline std::vector<AvatarVO> avatars;
    static inline std::vector<LeagueVO> leagues;

    /// The social-network controller, on every platform.
    rt::Ref<FacebookController> facebook;
    rt::Ref<UserController> userController;
    rt::Ref<UserModel> userModel;
    std::vector<ResourceVO> achivments;
    std::vector<ResourceVO> texts;

  private:
    void listenToBackKey();
    void onReachabilityChanged(bool online);

    rt::Registration keyDown_;
    rt::Registration keyUp_;
    rt::ScopedConnection reachability_;
    static inline MainModel* instance_ = nullptr;
};
