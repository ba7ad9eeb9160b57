// The ranking tables: the tabs and their requests, the rows as the reply gives them, the wait
// with its one retry, the hint, the sharing and replies that come too late.

#include "leagues/LeaguesFixture.h"
#include "model/vo/RankedUserModel.h"
#include "touchlist/RankListItemRender.h"

namespace leagues_test {
namespace {

class TopPlayersTest : public LeaguesFixture {
  protected:
    /// The records of the list shown.
    std::vector<std::shared_ptr<RankedUserModel>> records() {
        std::vector<std::shared_ptr<RankedUserModel>> out;
        ZulmoList* list = topPlayers().list();
        // No list and an empty list look alike to the caller, so tests that care check the list
        // itself first.
        if (!list || !list->dataProvider()) {
            return out;
        }
        for (const EventData& data : *list->dataProvider()) {
            out.push_back(RankedUserModel::from(data));
        }
        return out;
    }

    /// Enters the screen, shows tab `l` and answers it with `rows`.
    void showTab(int l, const json& rows) {
        go("topplayers");
        // A fresh screen opens on tab 1, so for that tab the request is already pending. For
        // another tab the first request is answered with an empty list beforehand; otherwise the
        // rows would go to it, being the oldest, and not to the tab wanted.
        if (l != 1) {
            answer(json::array());
            topPlayers().changeList(l);
        }
        answer(rows);
    }

    /// What a hold on the own row shares, the player's row being `row`.
    rt::ShareContent shareOwnRow(int l, const json& row) {
        // The player's row is second and the tests give it ranking 2, the position that the shared
        // texts name.
        showTab(l, json::array({rankRow(5, 1, "Eusebio", 90), row}));
        step(100);
        for (const auto& item : topPlayers().list()->visualListItems()) {
            auto* rendered = dynamic_cast<RankListItemRender*>(item.get());
            if (rendered && rendered->user() && rendered->user()->me) {
                rendered->selectItem();
            }
        }
        // Without a share the result is an empty content, which fails the caller's comparisons;
        // calling back() on an empty vector would be undefined.
        return social.shares.empty() ? rt::ShareContent{} : social.shares.back();
    }
};

TEST_F(TopPlayersTest, TheFirstEntryAsksForTheTopPlayersAndShowsTheRowsWhenTheyCome) {
    go("topplayers");
    ASSERT_EQ(http.pending().size(), 1u);
    const auto& request = http.pending()[0];
    EXPECT_EQ(request.field("action"), "getRankTable");
    EXPECT_EQ(request.field("id_user"), "77");
    EXPECT_EQ(request.field("limit"), "50");
    EXPECT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().infoField().text(), "Loading list data...");
    EXPECT_EQ(topPlayers().title().text(), "TOP PLAYERS");
    EXPECT_EQ(topPlayers().list(), nullptr);

    // Rows with a ranking keep it as their position, here 5 and 7. The two rows with ranking 0 are
    // numbered among themselves, 1 and 2, so the positions read 5, 1, 7, 2 in reply order.
    answer(json::array({rankRow(1, 5, "Figo", 900, 12), rankRow(2, 0, "Deco", 0),
                        rankRow(3, 7, "Simao", 800), rankRow(4, 0, "Tiago", 0)}));
    ASSERT_EQ(records().size(), 4u);
    std::vector<int> positions;
    for (const auto& record : records()) {
        positions.push_back(record->pos);
        // The global rank follows the position here, even for the rows whose ranking was 0, unlike
        // in the friends league.
        EXPECT_EQ(record->globalRank, record->pos);
        EXPECT_EQ(record->pro_ranking, 0);
    }
    EXPECT_EQ(positions, (std::vector<int>{5, 1, 7, 2}));
    EXPECT_EQ(records()[0]->name, "Figo");
    EXPECT_EQ(records()[0]->level, 12);
    EXPECT_EQ(records()[0]->score, 900);
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(topPlayers().currList(), 1);
}

TEST_F(TopPlayersTest, EachTabAsksForItsTableAndTitlesTheScreenWhenItsReplyComes) {
    // Ordered by tab number, tab l being at index l - 1.
    const std::pair<const char*, const char*> tabs[] = {
        {"getRankTable", "TOP PLAYERS"},
        {"getRankTableCups", "TOP CUP WINNERS"},
        {"getRankTableMonth", "TOP PLAYERS MONTHLY"},
        {"getRankTableRound", "TOP ROUND SCORES (no bonus)"},
        {"getRankTablePro", "PRO RANKING"},
    };
    go("topplayers");
    answer(json::array());
    // Counts down because the screen starts on tab 1 and choosing the tab already shown sends
    // nothing. From 5 to 1 each step is a real change and leaves exactly one request pending.
    for (int l = 5; l >= 1; --l) {
        SCOPED_TRACE(l);
        topPlayers().changeList(l);
        // The request and the current action change at once; the title waits for the reply.
        EXPECT_EQ(pendingActions(), (std::vector<std::string>{tabs[l - 1].first}));
        EXPECT_EQ(topPlayers().currAction(), tabs[l - 1].first);
        answer(json::array());
        EXPECT_EQ(topPlayers().title().text(), tabs[l - 1].second);
    }
}

TEST_F(TopPlayersTest, TheTabAlreadyShownAsksForNothingAndAnotherKeepsTheOldListUntilItsReply) {
    go("topplayers");
    answer(json::array({rankRow(1, 1, "Figo", 900)}));
    topPlayers().changeList(1);
    EXPECT_TRUE(http.pending().empty());
    EXPECT_FALSE(overlay().visible());

    // The reference keeps the old list alive after it is replaced. Its parent can then still be
    // read, and the new list cannot be given the same address, which would spoil the comparison of
    // pointers.
    const rt::Ref<ZulmoList> old(topPlayers().list());
    topPlayers().changeList(2);
    EXPECT_EQ(topPlayers().list(), old.get());
    EXPECT_EQ(old->parent(), &topPlayers());
    EXPECT_TRUE(overlay().visible());
    // The old title stays together with the old list until the reply brings both new ones.
    EXPECT_EQ(topPlayers().title().text(), "TOP PLAYERS");
    answer(json::array({rankRow(2, 1, "Deco", 3)}));
    EXPECT_NE(topPlayers().list(), old.get());
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(records()[0]->name, "Deco");
}

TEST_F(TopPlayersTest, PressingATabButtonSelectsThatTab) {
    go("topplayers");
    answer(json::array());
    tapButton("rank03out");
    EXPECT_EQ(topPlayers().currList(), 3);
    EXPECT_EQ(pendingActions(), (std::vector<std::string>{"getRankTableMonth"}));
}

TEST_F(TopPlayersTest, EveryEntryAsksAgainForTheTabLastShown) {
    go("topplayers");
    answer(json::array());
    topPlayers().changeList(4);
    answer(json::array());
    go("home", SectionDirection::RIGHT);
    // Leaving sends nothing; the request checked next comes from the new entry and names the table
    // of tab 4.
    EXPECT_TRUE(http.pending().empty());
    go("topplayers");
    EXPECT_EQ(pendingActions(), (std::vector<std::string>{"getRankTableRound"}));
    EXPECT_EQ(topPlayers().currList(), 4);
}

TEST_F(TopPlayersTest, NoReplyForNineSecondsSendsTheRequestOnceMoreAndTheOverlayWaitsOn) {
    go("topplayers");
    // The slide ended 100 ms ago; the text was set then.
    step(8800);
    // The wait stands at 100 + 8800 = 8900 ms here and at 9100 after the next step, past the nine
    // seconds.
    EXPECT_EQ(http.sent().size(), 1u);
    step(200);
    ASSERT_EQ(http.sent().size(), 2u);
    EXPECT_EQ(http.sent()[1].field("action"), "getRankTable");
    EXPECT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().infoField().text(), "Loading list data...");

    // The second reply finds the screen no longer waiting.
    answer(json::array({rankRow(1, 1, "Figo", 900)}));
    answer(json::array({rankRow(2, 1, "Deco", 3), rankRow(3, 2, "Tiago", 1)}));
    // The first request was still pending when the second went out, so both get an answer. The
    // replies differ in length, one row against two, and the single row shows that the first was
    // kept.
    ASSERT_EQ(records().size(), 1u);
    EXPECT_FALSE(overlay().visible());
}

TEST_F(TopPlayersTest, TheProTabShowsTheFractionAsAPercentage) {
    showTab(5, json::array({rankRow(1, 1, "Figo", 0.25), rankRow(2, 0, "Deco", 0)}));
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0]->pscore(), "25.001%");
    // A fraction of 0 reads as a bare 0, without the percent sign.
    EXPECT_EQ(records()[1]->pscore(), "0");
}

TEST_F(TopPlayersTest, TheOwnRowSharesItsPlaceInTheWordsOfItsTable) {
    struct Case {
        int tab;
        double points;
        std::string caption;
        std::string text;
    };
    // The caption and the sentence both follow the tab. Cups are counted in the singular for 1 and
    // in the plural for 2, and the round table's caption leaves out the "(no bonus)" of the
    // screen's title.
    const Case cases[] = {
        {1, 4520, "Top Players",
         "I've reached the position 2 in the Top Players score list, with 4520 points on Zulmo "
         "Quiz!"},
        {2, 1, "Top Cup Winners",
         "I've reached the position 2 in the Top Cup Winners score list, with 1 cup on Zulmo "
         "Quiz!"},
        {2, 2, "Top Cup Winners",
         "I've reached the position 2 in the Top Cup Winners score list, with 2 cups on Zulmo "
         "Quiz!"},
        {3, 310, "Top Players Monthly",
         "I've reached the position 2 in the Top Players Monthly score list, with 310 points on "
         "Zulmo Quiz!"},
        {4, 95, "Top Round Scores",
         "I've reached the position 2 in the Top Round Scores score list, with 95 points on "
         "Zulmo Quiz!"},
        {5, 0.25, "Pro Ranking",
         "I'm currently at the position 2 in the Pro Ranking score list, with 0.25% PRO ranking "
         "on Zulmo Quiz!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case needs a new start, because the helper expects a screen that opens on tab 1
        // with its first request pending.
        startOn(320, 480);
        const rt::ShareContent shared = shareOwnRow(c.tab, rankRow(PLAYER_ID, 2, "Ana", c.points));
        EXPECT_EQ(shared.name, "Zulmo Quiz");
        EXPECT_EQ(shared.caption, c.caption);
        EXPECT_EQ(shared.description, c.text);
    }
}

TEST_F(TopPlayersTest, AHoldOnTheOwnRowSharesNothingOnceTheScreenIsLeft) {
    // The share made here shows that the row does share while its screen is up, so the unchanged
    // count at the end has a meaning.
    shareOwnRow(1, rankRow(PLAYER_ID, 2, "Ana", 10));
    ASSERT_EQ(social.shares.size(), 1u);
    // Fetched before leaving and used after it, which relies on the screen keeping its list while
    // it is away.
    ZulmoList* list = topPlayers().list();
    go("home", SectionDirection::RIGHT);
    for (const auto& item : list->visualListItems()) {
        item->selectItem();
    }
    EXPECT_EQ(social.shares.size(), 1u);
}

TEST_F(TopPlayersTest, APlayerUnderAThousandPointsIsToldOnceARunToHoldTheRowToShare) {
    // A copy of the text, so it outlasts the restarts in the loop below.
    const std::string hint = MainModel::instance().getText(TopPlayersSection::HINT_TEXT);
    ASSERT_EQ(hint, "Long press to share your score...");
    // The two scores lie on either side of the limit: 999 still gets the hint, 1000 no longer
    // does.
    for (int score : {999, 1000}) {
        SCOPED_TRACE(score);
        startOn(320, 480);
        // Has to follow the start, which signs the player in with 4520 points.
        user().score = score;
        go("topplayers");
        EXPECT_TRUE(notification->notices.empty()) << "not before the reply";
        // Three replies arrive in one run: for the first entry, for a change of tab and for a
        // second entry. One notice at the end means that the later two did not repeat the hint.
        answer(json::array());
        topPlayers().changeList(2);
        answer(json::array());
        go("home", SectionDirection::RIGHT);
        go("topplayers");
        answer(json::array());
        if (score < 1000) {
            ASSERT_EQ(notification->notices.size(), 1u);
            EXPECT_EQ(notification->notices[0].message, hint);
            EXPECT_EQ(notification->notices[0].status, 1);
        } else {
            EXPECT_TRUE(notification->notices.empty());
        }
        EXPECT_EQ(topPlayers().msgShown(), score < 1000);
    }
}

TEST_F(TopPlayersTest, AReplyThatIsNoListShowsAnEmptyList) {
    go("topplayers");
    // An error envelope is still a reply: it closes the overlay and builds an empty list, whereas
    // a failed request leaves the old list in place.
    http.reply(json{{"code", -1}, {"msg", "Database down"}}.dump());
    ASSERT_NE(topPlayers().list(), nullptr);
    EXPECT_TRUE(records().empty());
    EXPECT_FALSE(overlay().visible());
}

TEST_F(TopPlayersTest, AFailedRequestClosesTheOverlayAndKeepsTheList) {
    go("topplayers");
    answer(json::array({rankRow(1, 1, "Figo", 900)}));
    topPlayers().changeList(3);
    http.fail();
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(records()[0]->name, "Figo");
    // A failure does not leave the screen stuck waiting: the next tab sends its request, and the
    // failed one is no longer pending.
    topPlayers().changeList(2);
    EXPECT_EQ(pendingActions(), (std::vector<std::string>{"getRankTableCups"}));
}

TEST_F(TopPlayersTest, AReplyOfATabLeftBeforeItCameIsNotShown) {
    go("topplayers");
    topPlayers().changeList(2);
    // Two requests are pending and the older belongs to tab 1, so this reply is for the tab
    // already left. It builds no list, and the overlay stays up for the cup table.
    answer(json::array({rankRow(1, 1, "Figo", 900)}));
    EXPECT_EQ(topPlayers().list(), nullptr);
    EXPECT_TRUE(overlay().visible());
    answer(json::array({rankRow(2, 1, "Deco", 3)}));
    EXPECT_EQ(records()[0]->name, "Deco");
    EXPECT_EQ(topPlayers().title().text(), "TOP CUP WINNERS");
}

}  // namespace
}  // namespace leagues_test
