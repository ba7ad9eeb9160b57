#pragma once
// Owns the one user model: loads the player's pictures, announces when the player is loaded,
// refreshes the profile from the server and signs the player out.

#include <nlohmann/json.hpp>
#include <string>

#include "model/UserModel.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"

namespace rt {
class Event;
}
class ZulmoEvent;

class UserController : public rt::RefCounted {
  public:
    // Sign-in types.
    static inline const std::string GUEST = "guest";
    static inline const std::string GAME_CENTER = "gc";
    static inline const std::string GOOGLE_PLAY = "gp";
    static inline const std::string FACEBOOK = "fb";

    /// Design units of the two profile pictures.
    static constexpr int SMALL_PICTURE = 37;
    static constexpr int BIG_PICTURE = 60;

    /// Makes the model, applies `data` when given and follows every "GET_PROFILE_SCORE" reply.
    explicit UserController(const nlohmann::json& data = nullptr);

    UserModel& userModel() { return *model_; }
    /// Signed in through a games service.
    bool isDeviceConnected() const;
    void update(const nlohmann::json& data) { model_->update(data); }

    /// After a successful sign-in: loads the pictures and raises "USER_LOAD_COMPLETE" once the
    /// big one is in (at once with the default pictures).
    void loadUserComponents();
    /// The player's own picture (an http or https address), else the avatar's, else the default.
    void loadUserPicture();
    void loadDefaultUserPicture();
    /// Asks the server for the profile; the reply updates the model.
    void updateScoreData();
    /// The sign-out: clears the player, ends any game and returns to the sign-in screen after
    /// one second.
    void logout();

  private:
    void onProfileScore(ZulmoEvent& event);
    void onBigPictureComplete(rt::Event& event);
    void onBigPictureFailed(rt::Event& event);
    void loadPictures(const std::string& path);
    void announceLoaded();

    rt::Ref<UserModel> model_ = rt::make<UserModel>(this);
    bool announce_ = false;
    bool defaultPictures_ = false;
    rt::Registration profileScore_;
};
