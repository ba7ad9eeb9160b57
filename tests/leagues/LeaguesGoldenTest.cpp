// How the three screens of the ranking area look with rows on a small, a tall and a large
// phone, over the game's background.

#include <fmt/format.h>

#include "leagues/LeaguesFixture.h"
#include "support/Golden.h"
#include "support/Screen.h"
#include "support/ScreenStart.h"

namespace leagues_test {
namespace {

using test_support::Screen;

// Draws the three ranking screens with fixed rows and compares each with a golden image per screen
// and size. Every test enters a screen, answers its pending request with rows built from these
// twelve names, lets 1500 ms pass and renders the stage. A last test looks at pixels instead of a
// stored image, to check the green line between title and list. The names are indexed by row
// number, so no test may ask for more than twelve rows.
const char* const kNames[] = {"Eusebio", "Rui Costa", "Figo",           "Deco",
                              "Simao",   "Ana Sousa", "Paulo Ferreira", "Pauleta",
                              "Maniche", "Tiago",     "Quaresma",       "Nuno Gomes"};

class LeaguesGoldenTest : public LeaguesFixture, public testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        startOn(GetParam().width, GetParam().height);
        test_support::addBackground(stage());
    }

    std::string golden(const std::string& screen) const {
        return fmt::format("leagues/{}_{}x{}", screen, GetParam().width, GetParam().height);
    }

    // The last two rows get ranking 0 and 0 points. With twelve rows, row 0 has rank 1 and 182450
    // points, and row 9 has rank 10 and 182450 - 9 * 14320 = 53570.
    static json rankRows(int count) {
        json rows = json::array();
        for (int i = 0; i < count; ++i) {
            // The std::string makes this a comparison of text, not of pointers. "Ana Sousa" at
            // index 5 becomes the signed-in player: sixth of twelve rows, but among the two
            // unranked ones when there are six.
            const int id = kNames[i] == std::string("Ana Sousa") ? PLAYER_ID : 100 + i;
            rows.push_back(rankRow(id, i < count - 2 ? i + 1 : 0, kNames[i],
                                   i < count - 2 ? 182450 - i * 14320 : 0, 40 - i * 3));
        }
        return rows;
    }
};

TEST_P(LeaguesGoldenTest, TopPlayersMonthlyWithTwelveRows) {
    go("topplayers");
    // Replies go to the oldest request, so the one sent on entering must be answered before the
    // button asks for the rows that are to be drawn.
    answer(json::array());
    tapButton("rank03out");
    answer(rankRows(12));
    step(1500);
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()), golden("topplayers"));
}

TEST_P(LeaguesGoldenTest, TheLeagueWithSixFriends) {
    go("leagues");
    answer(rankRows(6));
    step(1500);
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()), golden("leagues"));
}

TEST_P(LeaguesGoldenTest, TheUsersListWithTwoFriends) {
    go("leaguesUsers");
    json rows = json::array();
    for (int i = 0; i < 12; ++i) {
        // The remainder is 1 for i = 1, 6 and 11, so those rows are sent as friends.
        rows.push_back(
            {{"id_user", 100 + i}, {"name", kNames[i]}, {"isFriend", i % 5 == 1 ? 1 : 0}});
    }
    answer(rows);
    step(1500);
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()), golden("leaguesUsers"));
}

// The title's green underline shows whole and apart above the list, whatever row comes first.
TEST_P(LeaguesGoldenTest, EachTitlesUnderlineShowsWholeAboveItsList) {
    struct Case {
        const char* path;
        json rows;
    };
    const Case cases[] = {
        {"leagues", json::array({rankRow(PLAYER_ID, 1, "Ana Sousa", 900)})},
        {"leaguesUsers", json::array({{{"id_user", 4}, {"name", "Deco"}, {"isFriend", 1}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        go(c.path);
        answer(c.rows);
        step(1500);
        ZulmoList* list = std::string(c.path) == "leagues" ? league().list() : users().list();
        ASSERT_NE(list, nullptr);
        const auto frame = renderStage(stage());
        const int x = frame->width() / 2;
        const int listTop = static_cast<int>(list->getBounds(&stage()).y);
        int greenRows = 0;
        int lastGreen = -1;
        // Walks down the middle column from 45 design units to the list's top and notes the green
        // pixels.
        for (int y = static_cast<int>(45 * Device::fratio); y < listTop; ++y) {
            const std::uint32_t pixel = frame->getPixel(x, y);
            const int g = (pixel >> 8) & 0xFF;
            const int r = (pixel >> 16) & 0xFF;
            // Strong green with little red; white text fails on its red part.
            if (g > 180 && r < 120) {
                ++greenRows;
                lastGreen = y;
            }
        }
        // Three units high, less a row the smoothing of its edges may pale.
        EXPECT_GE(greenRows, static_cast<int>(3 * Device::fratio) - 1);
        // Leaves at least one design unit of other colour above the list. With a fratio of 2 the
        // last green row must be more than 2 pixels above listTop. Finding no green would pass
        // here, so the count above is needed too.
        EXPECT_LT(lastGreen, listTop - static_cast<int>(Device::fratio));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LeaguesGoldenTest,
                         testing::Values(Screen{320, 480}, Screen{720, 1280}, Screen{1080, 1920},
                                         Screen{1536, 2048}),
                         test_support::ScreenName);

}  // namespace
}  // namespace leagues_test
