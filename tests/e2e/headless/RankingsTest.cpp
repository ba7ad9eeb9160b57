/*
 * Follows a guest through the two top tables, the league and the users list, where the guest adds
 * the one other account. The output is then cut at its section lines, so that the same name can be
 * looked for separately in the league before the adding, in the users list and in the league
 * afterwards. The server's log shows how often each table was requested.
 */
#include <fmt/core.h>

#include "e2e/support/ApiClient.h"
#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

using RankingsTest = E2eTest;

/// The lines of `output` after the last one that is exactly `marker`.
std::string after(const std::string& output, const std::string& marker) {
    // The line break in the search keeps "section: leagues" from matching "section: leaguesUsers";
    // the extra 1 skips that break. A marker that is not found gives an empty string.
    const std::size_t at = output.rfind(marker + "\n");
    return at == std::string::npos ? "" : output.substr(at + marker.size() + 1);
}

TEST_F(RankingsTest, AGuestBrowsesTheTablesAndAddsAUserWhoThenShowsInTheLeague) {
    // The only other account, so that it is the users list's first row.
    ApiClient(server_->httpPort()).seedGuest("e2epass1", "Aaron Friend");
    ASSERT_EQ(playGame(fmt::format("await login 20000\n"
                                   "tap @LoginPlayGuest\n"
                                   "await home 20000\n"
                                   "tap @HomeBtn04Up\n"
                                   "await topplayers 3000\n"
                                   "wait 1500\n"
                                   "texts\n"
                                   "tap @rank02out\n"
                                   "wait 1500\n"
                                   "texts\n"
                                   "# the hint's bar covers the top bar for a while\n"
                                   "wait 5000\n"
                                   "tap @btBack\n"
                                   "await home 3000\n"
                                   "tap @HomeBtn03Up\n"
                                   "await leagues 3000\n"
                                   "wait 1500\n"
                                   "section\n"
                                   "texts\n"
                                   "tap @MyLeagueBtnAddUp\n"
                                   "await leaguesUsers 3000\n"
                                   "wait 1500\n"
                                   "section\n"
                                   "texts\n"
                                   "tap {} {}\n"
                                   "wait 1000\n"
                                   "tap @MyLeagueBtnContactsUp\n"
                                   "await leagues 3000\n"
                                   "wait 1500\n"
                                   "section\n"
                                   "texts\n"
                                   "quit\n",
                                   kSmallFirstUserPlus.x, kSmallFirstUserPlus.y)),
              0);
    const std::string& output = gameOutput();
    // The texts are printed four times in all, but each title may appear in only one of those
    // printouts.
    EXPECT_EQ(countLines(output, {"text: TOP PLAYERS"}), 1);
    EXPECT_EQ(countLines(output, {"text: TOP CUP WINNERS"}), 1);
    // The space after the action ends its name; without it the requests for getRankTableCups and
    // getRankTableFriends would count too.
    EXPECT_EQ(countLines(server_->log(), {"action=getRankTable ", "-> 1"}), 1) << server_->log();
    EXPECT_EQ(countLines(server_->log(), {"action=getRankTableCups", "-> 1"}), 1);
    EXPECT_EQ(countLines(server_->log(), {"action=getUsersList", "-> 1"}), 1);
    EXPECT_EQ(countLines(server_->log(), {"action=addFriend", "-> 1"}), 1);
    // One request for each of the two visits to the league, so the second visit loads the table
    // again and can show the new friend.
    EXPECT_EQ(countLines(server_->log(), {"action=getRankTableFriends", "-> 1"}), 2);

    // Cutting at the users list leaves only the first league visit, because the search for the
    // marker takes the last match.
    const std::string firstLeague =
        after(output.substr(0, output.find("section: leaguesUsers")), "section: leagues");
    EXPECT_EQ(countLines(firstLeague, {"text: Aaron Friend"}), 0) << firstLeague;
    // Here the cut falls at the last league visit, which leaves the users list's texts as the end
    // of the string.
    const std::string users =
        after(output.substr(0, output.rfind("section: leagues\n")), "section: leaguesUsers");
    EXPECT_EQ(countLines(users, {"text: Aaron Friend"}), 1) << users;
    // With no cut, the last match is the second league visit: the name goes from 0 lines before
    // the adding to 1 after it.
    const std::string lastLeague = after(output, "section: leagues");
    EXPECT_EQ(countLines(lastLeague, {"text: Aaron Friend"}), 1) << lastLeague;
}

}  // namespace
}  // namespace e2e
