// The users list: its request, the order by name, the plus toggle and what it sends, the state
// kept in the records, and the list dropped at every exit.

#include <fmt/format.h>

#include "controllers/FilesController.h"
#include "framework/Colors.h"
#include "leagues/LeaguesFixture.h"
#include "support/Golden.h"
#include "view/sections/leagues/LeagueListItemRender.h"

namespace leagues_test {
namespace {

// Drives the users list from request to reply to touch, and checks the same change in three
// places: the requests sent, the records behind the list and the fills and pictures of the rows on
// screen. The helpers read the records and find a row by its name, while tapOn() and drag() play
// the pointer with the clock stepped between events. Requests stay pending until a test replies,
// oldest first, so each test decides what is still unanswered when the user moves on.
class UsersListTest : public LeaguesFixture {
  protected:
    // isFriend is taken as json so that a test can send a number, a text or a boolean.
    static json userRow(int id, const std::string& name, const json& isFriend = 0) {
        return {{"id_user", id}, {"name", name}, {"isFriend", isFriend}};
    }

    // Returns copies, so call it again after a change. An empty result can also mean that there is
    // no list; where that matters, check list() first.
    std::vector<json> records() {
        std::vector<json> out;
        ZulmoList* list = users().list();
        if (list && list->dataProvider()) {
            for (const EventData& data : *list->dataProvider()) {
                out.push_back(*std::get<std::shared_ptr<json>>(data));
            }
        }
        return out;
    }

    /// The row on screen showing `name`.
    LeagueListItemRender* row(const std::string& name) {
        // Searches the items the list currently shows, so a row scrolled out of view gives null
        // even though its record remains. The list itself must exist.
        for (const auto& item : users().list()->visualListItems()) {
            auto* rendered = dynamic_cast<LeagueListItemRender*>(item.get());
            if (rendered && rendered->txtName()->text() == name) {
                return rendered;
            }
        }
        return nullptr;
    }

    /// Taps the middle of one of a row's two plus pictures.
    void tapOn(const rt::Sprite& plus) {
        const rt::Rect box = plus.getBounds(&stage());
        host().press(box.x + box.width / 2, box.y + box.height / 2);
        step(20);
        host().release(box.x + box.width / 2, box.y + box.height / 2);
        step(20);
    }

    /// A slow drag on the list from `fromY` to `toY` design units, left to settle.
    void drag(double fromY, double toY) {
        const double x = stage().stageWidth() / 2;
        const double ratio = Device::fratio;
        host().press(x, fromY * ratio);
        for (int i = 1; i <= 10; ++i) {
            step(20);
            host().move(x, (fromY + (toY - fromY) * i / 10) * ratio);
        }
        // Holding still before the release lets the pointer's speed die down, so that the list
        // does not glide on far; the 3000 ms afterwards let it come to rest.
        step(200);
        host().release(x, toY * ratio);
        step(3000);
    }

    struct Fill {
        std::uint32_t color;
        double alpha;
        bool operator==(const Fill&) const = default;
    };
    // Fills come in drawing order, so back() is the one painted last, the row's tint.
    static std::vector<Fill> fills(const rt::Sprite& sprite) {
        std::vector<Fill> out;
        for (const auto& part : sprite.graphics().parts()) {
            if (part.fill) {
                out.push_back({part.fill->color, part.fill->alpha});
            }
        }
        return out;
    }
};

TEST_F(UsersListTest, EnteringAsksForTheUsersAndListsThemByNameWhateverTheCase) {
    go("leaguesUsers");
    ASSERT_EQ(http.pending().size(), 1u);
    EXPECT_EQ(http.pending()[0].field("action"), "getUsersList");
    EXPECT_EQ(http.pending()[0].field("id_user"), "77");
    EXPECT_TRUE(overlay().visible());
    answer(json::array({userRow(4, "bob"), userRow(5, "Alice", 1), userRow(6, "carl", "1")}));
    std::vector<std::string> names;
    for (const json& record : records()) {
        names.push_back(record["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "bob", "carl"}));
    // The reply's id_user is kept as id in the record.
    EXPECT_EQ(records()[0], (json{{"id", 5}, {"name", "Alice"}, {"isFriend", 1}}));
    EXPECT_FALSE(overlay().visible());
    step(100);
    // A friend, by number or by text, shows the pressed plus on a green row.
    for (const char* name : {"Alice", "carl"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(row(name), nullptr);
        EXPECT_TRUE(row(name)->downState()->visible());
        EXPECT_FALSE(row(name)->upState()->visible());
        EXPECT_EQ(fills(*row(name)).back(), (Fill{Colors::green, 0.2}));
    }
    EXPECT_TRUE(row("bob")->upState()->visible());
    EXPECT_FALSE(row("bob")->downState()->visible());
}

TEST_F(UsersListTest, NamesWithAccentedCapitalsSortBesideTheirSmallLetters) {
    go("leaguesUsers");
    answer(json::array({userRow(1, "óscar"), userRow(2, "álvaro"), userRow(3, "Bruno"),
                        userRow(4, "Ólafur"), userRow(5, "Álvaro")}));
    std::vector<std::string> names;
    for (const json& record : records()) {
        names.push_back(record["name"]);
    }
    // Upper and lower case count as equal, so "álvaro" stays ahead of "Álvaro" as it arrived, and
    // "Ólafur" precedes "óscar" by its second letter. Sorting by raw UTF-8 bytes would give Bruno,
    // Álvaro, Ólafur, álvaro, óscar.
    EXPECT_EQ(names, (std::vector<std::string>{"Bruno", "álvaro", "Álvaro", "Ólafur", "óscar"}));
}

TEST_F(UsersListTest, ThePlusAddsTheUserAndThePressedPlusRemovesHim) {
    go("leaguesUsers");
    answer(json::array({userRow(4, "bob"), userRow(5, "Alice")}));
    step(100);
    LeagueListItemRender* bob = row("bob");
    ASSERT_NE(bob, nullptr);

    // The plus is drawn at the size it was loaded at: it is fitted then.
    ASSERT_NE(FilesController::listImgUp, nullptr);
    ASSERT_NE(FilesController::listImgUp->bitmapData(), nullptr);
    // Equal widths mean that the picture is not scaled again when drawn.
    EXPECT_DOUBLE_EQ(bob->upState()->width(), FilesController::listImgUp->bitmapData()->width());

    // These two fills belong to every row and lie under the tint. Comparing the full list with
    // them shows that a toggle neither loses them nor adds a second tint.
    const Fill line{Colors::black, 0.25};
    const Fill clear{0, 0};
    tapOn(*bob->upState());
    EXPECT_TRUE(bob->downState()->visible());
    EXPECT_FALSE(bob->upState()->visible());
    EXPECT_EQ(fills(*bob), (std::vector<Fill>{line, clear, {Colors::green, 0.2}}));
    ASSERT_EQ(http.pending().size(), 1u);
    EXPECT_EQ(http.pending()[0].field("action"), "addFriend");
    EXPECT_EQ(http.pending()[0].field("id_user"), "77");
    EXPECT_EQ(http.pending()[0].field("id_friend"), "4");
    // Sorting puts Alice at 0 and bob at 1. The record has changed although the request is still
    // unanswered.
    EXPECT_EQ(records()[1]["isFriend"], 1);

    tapOn(*bob->downState());
    EXPECT_TRUE(bob->upState()->visible());
    EXPECT_FALSE(bob->downState()->visible());
    // Each tint replaces the other: none is drawn over the last.
    EXPECT_EQ(fills(*bob), (std::vector<Fill>{line, clear, {Colors::red, 0.1}}));
    ASSERT_EQ(http.pending().size(), 2u);
    EXPECT_EQ(http.pending()[1].field("action"), "removeFriend");
    EXPECT_EQ(http.pending()[1].field("id_friend"), "4");
    EXPECT_EQ(records()[1]["isFriend"], 0);
    tapOn(*bob->upState());
    EXPECT_EQ(fills(*bob), (std::vector<Fill>{line, clear, {Colors::green, 0.2}}));
    tapOn(*bob->downState());

    // A refusal is neither told nor undone.
    http.reply(json{{"code", -1}, {"msg", "No"}}.dump());
    // Four taps have been made by now. The refusal reaches the first addFriend and this success
    // the removeFriend after it, and bob must stay as the last tap left him.
    http.reply(json{{"code", 1}}.dump());
    EXPECT_TRUE(notification->notices.empty());
    EXPECT_TRUE(bob->upState()->visible());
}

TEST_F(UsersListTest, ARowScrolledAwayAndBackShowsTheChange) {
    go("leaguesUsers");
    json rows = json::array();
    for (int i = 0; i < 30; ++i) {
        // Two digits keep the order by name the same as the order by number, so user00 is the top
        // row.
        rows.push_back(userRow(100 + i, fmt::format("user{:02}", i)));
    }
    answer(rows);
    step(100);
    tapOn(*row("user00")->upState());
    // Drag the list up past its first rows, then back down to the top.
    drag(300, 60);
    EXPECT_EQ(row("user00"), nullptr);
    drag(90, 390);
    // One drag up moves the list 240 units; two drags down offer 600, enough to reach the top
    // again even after some glide.
    drag(90, 390);
    ASSERT_NE(row("user00"), nullptr);
    // The row went out of view in between, so its look has to come from the record that the tap
    // changed.
    EXPECT_TRUE(row("user00")->downState()->visible());
    EXPECT_EQ(fills(*row("user00")).back(), (Fill{Colors::green, 0.2}));
}

TEST_F(UsersListTest, EveryFrameOfADragAndItsGlideIsTheFullDrawing) {
    go("leaguesUsers");
    json rows = json::array();
    for (int i = 0; i < 30; ++i) {
        // Every fourth row is a friend, which puts tinted and plain rows side by side in the
        // moving picture.
        rows.push_back(userRow(100 + i, fmt::format("AVA Tjörn {:02}", i), i % 4 == 0));
    }
    answer(rows);
    step(100);
    // Draws a first frame before anything moves, so the checked frames follow on from an existing
    // picture.
    host().render();
    auto check = [&](const std::string& when) {
        // ASSERT_TRUE leaves just this lambda when it fails; the drag goes on and later frames are
        // still checked.
        ASSERT_TRUE(matchesAFullDrawing(host().render(), stage())) << when;
    };
    // Whole steps of the pointer, then a release that glides by fractions.
    const double x = stage().stageWidth() / 2, ratio = Device::fratio;
    host().press(x, 300 * ratio);
    for (int i = 1; i <= 16; ++i) {
        // Sixteen steps of 15 units end at 300 - 240 = 60, where the release follows. Without a
        // pause before it, the list keeps its speed and glides, unlike after drag().
        host().move(x, (300 - 15 * i) * ratio);
        step(20);
        check("drag step " + std::to_string(i));
    }
    host().release(x, 60 * ratio);
    for (int i = 1; i <= 12; ++i) {
        step(20);
        check("glide frame " + std::to_string(i));
    }
}

TEST_F(UsersListTest, EveryExitDropsTheListAndTheNextEntryAsksAgain) {
    go("leaguesUsers");
    answer(json::array({userRow(4, "bob")}));
    ASSERT_NE(users().list(), nullptr);
    go("leagues", SectionDirection::RIGHT);
    EXPECT_EQ(users().list(), nullptr);
    // Answers the league's own request, so that the re-entry's getUsersList is the one left
    // pending below.
    answer(json::array());
    go("leaguesUsers");
    EXPECT_EQ(users().list(), nullptr);
    EXPECT_EQ(pendingActions(), (std::vector<std::string>{"getUsersList"}));
}

TEST_F(UsersListTest, LeavingBeforeTheReplyEndsNormallyAndTheLateReplyBuildsNothing) {
    go("leaguesUsers");
    go("leagues", SectionDirection::RIGHT);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "leagues");
    EXPECT_EQ(pendingActions(), (std::vector<std::string>{"getUsersList", "getRankTableFriends"}));
    // The oldest request is the users list's, so this reply arrives for a screen already left. It
    // must neither build a list nor hide the overlay, since getRankTableFriends is still waiting.
    answer(json::array({userRow(4, "bob")}));
    EXPECT_EQ(users().list(), nullptr);
    EXPECT_TRUE(overlay().visible()) << "the league's wait is its own";
}

TEST_F(UsersListTest, AReplyThatIsNoListShowsAnEmptyListAndNoReplyGoesHome) {
    go("leaguesUsers");
    http.reply("not json at all");
    // Checked before the records, which would be empty without a list as well.
    ASSERT_NE(users().list(), nullptr);
    EXPECT_TRUE(records().empty());

    go("leagues", SectionDirection::RIGHT);
    answer(json::array());
    go("leaguesUsers");
    // No reply is given this time; 9000 ms is long enough for the wait to be given up and the
    // notice shown. The 600 ms further down cover the slide to home.
    step(9000);
    ASSERT_EQ(notification->notices.size(), 1u);
    EXPECT_EQ(notification->notices[0].message,
              "We couldn't process you request, please try again...");
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
}

}  // namespace
}  // namespace leagues_test
