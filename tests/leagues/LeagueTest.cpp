// The friends league: its request, positions in reply order, the give-up, the sharing, the way
// to the users list, and the two ranking screens keeping their replies apart.

#include "leagues/LeaguesFixture.h"
#include "model/vo/RankedUserModel.h"
#include "touchlist/RankListItemRender.h"

namespace leagues_test {
namespace {

class LeagueTest : public LeaguesFixture {
  protected:
    // A missing list and a list without data both give an empty result, so a test that needs the
    // list to exist has to check that separately.
    static std::vector<std::shared_ptr<RankedUserModel>> recordsOf(ZulmoList* list) {
        std::vector<std::shared_ptr<RankedUserModel>> out;
        if (list && list->dataProvider()) {
            for (const EventData& data : *list->dataProvider()) {
                out.push_back(RankedUserModel::from(data));
            }
        }
        return out;
    }
};

TEST_F(LeagueTest, EnteringAsksForTwentyFriendsAndNumbersThemInReplyOrder) {
    go("leagues");
    ASSERT_EQ(http.pending().size(), 1u);
    EXPECT_EQ(http.pending()[0].field("action"), "getRankTableFriends");
    EXPECT_EQ(http.pending()[0].field("id_user"), "77");
    EXPECT_EQ(http.pending()[0].field("limit"), "20");
    EXPECT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().infoField().text(), "Loading list data...");

    // Position and rank come from different places: the position is the row's place in the reply,
    // 1 to 3, while the rank is the row's own ranking, 40, 12 and 0. A ranking of 0 is kept as it
    // is.
    answer(json::array({rankRow(3, 40, "Figo", 900), rankRow(PLAYER_ID, 12, "Ana", 4520),
                        rankRow(9, 0, "Deco", 0)}));
    const auto records = recordsOf(league().list());
    ASSERT_EQ(records.size(), 3u);
    std::vector<int> positions, ranks;
    for (const auto& record : records) {
        positions.push_back(record->pos);
        ranks.push_back(record->globalRank);
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ranks, (std::vector<int>{40, 12, 0}));
    // The second row carries the signed-in player's id, 77.
    EXPECT_TRUE(records[1]->me);
    EXPECT_FALSE(overlay().visible());
}

TEST_F(LeagueTest, TheOwnRowSharesThePlaceInTheLeague) {
    go("leagues");
    answer(json::array({rankRow(3, 40, "Figo", 900), rankRow(PLAYER_ID, 12, "Ana", 4520)}));
    step(100);
    // Each visible row is selected, the friend's too, yet one share may come out, so another
    // player's row shares nothing. The shared position 2 is the place in the reply, not the
    // ranking 12.
    for (const auto& item : league().list()->visualListItems()) {
        item->selectItem();
    }
    ASSERT_EQ(social.shares.size(), 1u);
    EXPECT_EQ(social.shares[0].name, "Zulmo Quiz");
    EXPECT_EQ(social.shares[0].caption, "Zulmo Highscore");
    EXPECT_EQ(social.shares[0].description,
              "I've reached the position 2 with 4520 points on Zulmo Quiz.");
}

TEST_F(LeagueTest, NoReplyForNineSecondsTellsTheFailureAndGoesHome) {
    go("leagues");
    // The slide ended 100 ms ago; the text was set then.
    step(8800);
    // The wait now stands at 100 + 8800 = 8900 ms, just short of nine seconds; the next 200 ms
    // carry it past them.
    EXPECT_TRUE(notification->notices.empty());
    step(200);
    ASSERT_EQ(notification->notices.size(), 1u);
    EXPECT_EQ(notification->notices[0].message,
              "We couldn't process you request, please try again...");
    EXPECT_EQ(notification->notices[0].status, 2);
    // Time for the slide back to home to end, as long as the fixture's own section change allows.
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    // The league gives up without sending its request a second time.
    EXPECT_EQ(http.sent().size(), 1u);
}

TEST_F(LeagueTest, TheAddButtonLeadsToTheUsersListAndItsContactsButtonBack) {
    go("leagues");
    answer(json::array());
    tapButton("MyLeagueBtnAddUp");
    // A tap moves the clock by only 40 ms, so the slide it starts needs this extra time.
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "leaguesUsers");
    EXPECT_FALSE(StageButtons::find(stage(), "MyLeagueBtnAddUp")) << "its own button is art";
    answer(json::array());
    tapButton("MyLeagueBtnContactsUp");
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "leagues");
    EXPECT_FALSE(StageButtons::find(stage(), "MyLeagueBtnContactsUp")) << "its own button is art";
}

TEST_F(LeagueTest, AReplyThatIsNoListShowsAnEmptyLeague) {
    go("leagues");
    // This envelope has an error code and no values. The screen still builds a list, an empty one,
    // rather than none.
    http.reply(json{{"code", -1}, {"msg", "Not signed in"}}.dump());
    ASSERT_NE(league().list(), nullptr);
    EXPECT_TRUE(recordsOf(league().list()).empty());
}

// The two ranking screens share the reply type; each keeps to its own reply, and a screen
// left before its reply came shows nothing of it and leaves the overlay to the next screen.
TEST_F(LeagueTest, EachRankingScreenEndsUpWithItsOwnReplyAndALateOneTouchesNothing) {
    go("topplayers");
    go("home", SectionDirection::RIGHT);
    go("leagues");
    // Leaving the top players does not withdraw their request. It stays the oldest, so the first
    // answer below goes to the screen already left, and the second to the league.
    ASSERT_EQ(pendingActions(), (std::vector<std::string>{"getRankTable", "getRankTableFriends"}));
    answer(json::array({rankRow(1, 1, "Figo", 900)}));
    EXPECT_EQ(topPlayers().list(), nullptr);
    EXPECT_EQ(league().list(), nullptr);
    EXPECT_TRUE(overlay().visible()) << "the league still waits";

    answer(json::array({rankRow(PLAYER_ID, 12, "Ana", 4520)}));
    const auto records = recordsOf(league().list());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->name, "Ana");
    EXPECT_FALSE(overlay().visible());

    // The other way round: the league's late reply while the top players wait.
    ZulmoList* leagueList = league().list();
    go("topplayers");
    go("leagues");
    go("topplayers");
    // The two outer requests come from two stays on the top players, the middle one from the
    // league between them.
    ASSERT_EQ(pendingActions(),
              (std::vector<std::string>{"getRankTable", "getRankTableFriends", "getRankTable"}));
    // This answers the request of the earlier stay, and the screen shown again takes its single
    // row. The next answer is the league's, with two rows, and must change neither list.
    answer(json::array({rankRow(1, 1, "Figo", 900)}));
    ASSERT_EQ(recordsOf(topPlayers().list()).size(), 1u);
    answer(json::array({rankRow(2, 3, "Deco", 3), rankRow(5, 4, "Rui", 1)}));
    EXPECT_EQ(league().list(), leagueList) << "the league builds no list";
    EXPECT_EQ(recordsOf(topPlayers().list())[0]->name, "Figo");
}

}  // namespace
}  // namespace leagues_test
