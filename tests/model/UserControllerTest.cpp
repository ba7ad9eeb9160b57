// Pictures, the user-loaded announcement, the profile refresh and the sign-out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ModelFixture.h"
#include "runtime/image/Picture.h"
#include "services/APICall.h"
#include "support/TempDir.h"

namespace model_test {
namespace {

using nlohmann::json;

/// A small PNG as an HTTP body.
std::string pngBytes() {
    // The bytes are in the returned string before the locals are destroyed, and the stream,
    // declared later, closes before the directory object goes.
    const test_support::TempDir dir("zq-model-picture");
    const auto path = dir / "picture.png";
    rt::BitmapData image(8, 8, true, 0xFF3366CC);
    EXPECT_TRUE(rt::Picture::savePng(image, path.string()));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds a table of two avatars and a device factor of 2, so that a picture size left in unscaled
// units would show up as a wrong width.
class UserPictures : public ModelFixture {
  protected:
    // The base SetUp has to run first, since it resets the process and sets the device factor to
    // 1.
    void SetUp() override {
        ModelFixture::SetUp();
        Device::f = 2;
        MainModel::avatars.emplace_back(json{{"id", 1}, {"name", "Ball"}, {"image", "Ball.png"}});
        MainModel::avatars.emplace_back(json{{"id", 2}, {"name", "Boot"}, {"image", "Boot.png"}});
        bus.watch(ZulmoEvent::USER_LOAD_COMPLETE);
    }
    UserController& controller() { return *model().userController; }
};

// loadUserComponents() loads both pictures and arms the announcement, while loadUserPicture() only
// loads them. Each picture makes its own request, even though both use the same address.
TEST_F(UserPictures, OwnAddressLoadsOverHttpAndAnnouncesOnceTheBigPictureIsIn) {
    user().image = "https://pics.test/me.png";
    controller().loadUserComponents();
    ASSERT_EQ(http.pending().size(), 2u);
    for (const auto& request : http.pending()) {
        EXPECT_EQ(request.method, rt::FakeHttpClient::Method::Get);
        EXPECT_EQ(request.url, "https://pics.test/me.png");
    }
    EXPECT_EQ(bus.count(ZulmoEvent::USER_LOAD_COMPLETE), 0);

    const std::string png = pngBytes();
    // Replies are used up in the order of the requests, so the first one serves the small picture.
    http.reply(png);  // the small picture
    EXPECT_EQ(bus.count(ZulmoEvent::USER_LOAD_COMPLETE), 0);
    http.reply(png);  // the big one
    EXPECT_EQ(bus.count(ZulmoEvent::USER_LOAD_COMPLETE), 1);
    ASSERT_TRUE(user().picSmall && user().picSmall->loaded());
    ASSERT_TRUE(user().picBig && user().picBig->loaded());
    // The 8 by 8 image is scaled to the target size in device pixels: 37 * 2 = 74 for the small
    // picture and 60 * 2 = 120 for the big one.
    EXPECT_EQ(user().picSmall->bitmapData()->width(), 37 * 2);
    EXPECT_EQ(user().picBig->bitmapData()->width(), 60 * 2);

    controller().loadUserPicture();  // disarmed: a later load announces nothing
    http.reply(png);
    http.reply(png);
    EXPECT_EQ(bus.count(ZulmoEvent::USER_LOAD_COMPLETE), 1);
}

// Only a web address is fetched; with any other scheme the avatar is used. The avatar number is an
// index from 0, so 1 picks the second row, Boot, whose id is 2.
TEST_F(UserPictures, AnAddressThatIsNotWebFallsBackToTheAvatar) {
    user().image = "file:///etc/passwd";
    user().avatar = 1;
    controller().loadUserPicture();
    EXPECT_EQ(user().picBig->source(), "storage/images/Boot.png");
    EXPECT_TRUE(http.pending().empty());
}

// The user's avatar is left at its starting value, which picks row 0. A name that climbs out of
// the image folder is not joined to the folder's path; the empty picture takes its place.
TEST_F(UserPictures, AvatarNameThatLeavesTheFolderShowsTheEmptyPicture) {
    MainModel::avatars[0].image = "../../config/settings.xml";
    controller().loadUserPicture();
    EXPECT_EQ(user().picBig->source(), "assets/images/empty.png");
}

// Index 5 is past the two rows. The default pictures need no reply, so the announcement has
// already been made when the call returns.
TEST_F(UserPictures, AvatarOutsideTheTableGivesTheDefaultPicturesAtOnce) {
    user().avatar = 5;
    controller().loadUserComponents();
    EXPECT_EQ(user().picBig->source(), "storage/images/Avatar00.png");
    EXPECT_EQ(bus.count(ZulmoEvent::USER_LOAD_COMPLETE), 1);
}

// The empty table decides before the address is looked at: even a valid web address sends no
// request.
TEST_F(UserPictures, NoAvatarTableGivesTheDefaultPicturesAtOnce) {
    MainModel::avatars.clear();
    user().image = "https://pics.test/me.png";
    controller().loadUserComponents();
    EXPECT_EQ(user().picSmall->source(), "storage/images/Avatar00.png");
    EXPECT_EQ(bus.count(ZulmoEvent::USER_LOAD_COMPLETE), 1);
    EXPECT_TRUE(http.pending().empty());
}

// An error status and a failed connection both end a load with the default picture. The
// announcement must still come, or whoever waits for the user to be loaded would wait for good.
TEST_F(UserPictures, AFailedPictureGivesTheDefaultAndStillAnnounces) {
    user().image = "https://pics.test/gone.png";
    controller().loadUserComponents();
    http.reply("not found", 404);  // small
    http.fail();                   // big
    EXPECT_EQ(user().picBig->source(), "storage/images/Avatar00.png");
    EXPECT_EQ(bus.count(ZulmoEvent::USER_LOAD_COMPLETE), 1);
}

// The user's id goes out as text in the form fields. The values of the reply are merged into the
// user model first, and PROFILE_UPDATED follows only when there were any.
TEST_F(ModelFixture, ProfileRefreshAsksTheServerAndTheReplyUpdatesTheModel) {
    bus.watch(ZulmoEvent::PROFILE_UPDATED);
    user().id = 77;
    model().userController->updateScoreData();
    EXPECT_EQ(http.lastSent().field("action"), "getProfileScore");
    EXPECT_EQ(http.lastSent().field("id_user"), "77");

    http.reply(R"({"code":1,"values":{"score":321,"name":"Zed"}})");
    EXPECT_EQ(user().score, 321);
    EXPECT_EQ(user().name, "Zed");
    EXPECT_EQ(bus.count(ZulmoEvent::PROFILE_UPDATED), 1);

    model().userController->updateScoreData();
    http.reply("null");  // no values: nothing changes, nothing is announced
    EXPECT_EQ(user().score, 321);
    EXPECT_EQ(bus.count(ZulmoEvent::PROFILE_UPDATED), 1);
}

// The user is first given an id and signed in, so that the reset to -1 and the changed flags can
// be told from a fresh model.
TEST_F(ModelFixture, LogoutRunsItsStepsInOrder) {
    user().update({{"id_user", 12}, {"name", "Ann"}});
    user().userLoggedIn = true;
    bool resetBeforeExit = false;
    // Looks at the user from inside the EXIT_GAME dispatch, which shows that the reset comes
    // before the event; a check after logout() returned could not tell the order. The lambda holds
    // a local by reference, so it must not be called after the test body ends.
    CentralEventSystem::singleton().addListener(ZulmoEvent::EXIT_GAME, [&](rt::Event&) {
        resetBeforeExit = user().id == -1 && user().userLogOut && !user().userLoggedIn;
    });
    bus.watch(ZulmoEvent::EXIT_GAME);

    model().userController->logout();
    EXPECT_TRUE(resetBeforeExit);
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(std::get<std::string>(bus.entries[0].data), "");
    // The move to the login screen waits 1000 ms after the sign-out: nothing at 999 ms, and one
    // move to the right a millisecond later.
    rt::Clock::main().advanceBy(999);
    EXPECT_TRUE(navigator.moves.empty());
    rt::Clock::main().advanceBy(1);
    EXPECT_EQ(navigator.moves,
              (std::vector<std::pair<std::string, std::string>>{{"login", "right"}}));
}

// Of the types tried here, only "gc" and "gp" count as connected; a guest, "fb" and a user without
// a type do not.
TEST_F(ModelFixture, DeviceConnectedMeansAGamesServiceSignIn) {
    UserController& controller = *model().userController;
    for (const auto& [type, connected] : std::vector<std::pair<std::string, bool>>{
             {"gc", true}, {"gp", true}, {"guest", false}, {"fb", false}, {"", false}}) {
        user().type = type;
        EXPECT_EQ(controller.isDeviceConnected(), connected) << type;
    }
}

}  // namespace
}  // namespace model_test
