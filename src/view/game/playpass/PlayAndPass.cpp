/*
 * Runs the game as a loop around nextTurn. The countdown leads to the player count, the count to
 * the names, and the names to the first turn; after that each finished question calls nextTurn,
 * which picks the next player and shows either the chooser or, past the last round, the final
 * list. When that list's bar ends, the scores are cleared and the loop begins again with the same
 * players. userScores stays in entry order throughout, since currUser is an index into it; sorted
 * standings are handed out as copies.
 */
#include "view/game/playpass/PlayAndPass.h"

#include <algorithm>
#include <numeric>

#include "events/ZulmoEvent.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "view/game/playpass/QuizDificultyPlayPass.h"
#include "view/game/playpass/QuizSelectPlayers.h"
#include "view/game/playpass/QuizUsersNames.h"
#include "view/sections/quiz/QuizRoundScores.h"

PlayAndPass::PlayAndPass(rt::Ref<CanvasControl> canvas)
    : TrainingGame(std::move(canvas), TrainingQuestions::RetryOrder::SEND_FIRST) {
    start();
    CentralEventSystem& bus = CentralEventSystem::singleton();
    registrations_.push_back(
        bus.listen(ZulmoEvent::N_USERS_SELECTED, this, &PlayAndPass::onUsersSelected));
    registrations_.push_back(
        bus.listen(ZulmoEvent::BACK_TO_USER_SELECTION, this, &PlayAndPass::onBackToUserSelection));
}

// Defaulted here and not in the header, because the unique_ptr members need the full screen types
// to delete them.
PlayAndPass::~PlayAndPass() = default;

void PlayAndPass::destroy() {
    TrainingGame::destroy();
    forgetScreens();
}

void PlayAndPass::forgetScreens() {
    selectPlayers_.reset();
    usersNames_.reset();
    // The list's bar may still run on the mode being left; its end must not start a turn.
    finalListEnd_.disconnect();
    finalList_ = nullptr;
}

void PlayAndPass::onCountDownTimeout() {
    showPlayerCount();
}

void PlayAndPass::onBackToUserSelection(ZulmoEvent&) {
    showPlayerCount();
}

void PlayAndPass::showPlayerCount() {
    cleanScene();
    // Coming back from the names screen drops the names typed there, and the new count screen
    // starts at its minimum again.
    usersNames_.reset();
    selectPlayers_ = std::make_unique<QuizSelectPlayers>(*this, *canvas, MAX_PLAYERS);
}

void PlayAndPass::onUsersSelected(ZulmoEvent& event) {
    // An event whose data is not an int is ignored and the current screen stays.
    const int* count = std::get_if<int>(&event.data);
    if (!count) {
        return;
    }
    cleanScene();
    selectPlayers_.reset();
    usersNames_ = std::make_unique<QuizUsersNames>(*this, *canvas, *count);
}

void PlayAndPass::usersNamesDefined(const std::vector<std::string>& names) {
    userScores.clear();
    for (const std::string& name : names) {
        RankedUserModel player(static_cast<int>(userScores.size()), 0, 0, 0, name, 0);
        // Ids are entry indices; one equal to the signed-in player's must not read as own.
        player.setMe(false);
        userScores.push_back(std::move(player));
    }
    currQuestion = 1;
    // nextTurn increments before use, so -1 makes player 0 the first to play.
    currUser = -1;
    nextTurn();
}

void PlayAndPass::answerGiven(QuestionVO& q) {
    // The points go to the player whose turn it is; before the first turn currUser is -1 and
    // nothing is added.
    if (currUser >= 0 && currUser < static_cast<int>(userScores.size())) {
        userScores[currUser].score += q.points();
    }
}

void PlayAndPass::onQuestionEnd() {
    nextTurn();
}

void PlayAndPass::nextTurn() {
    // The names screen may be the one that hands over: it goes only once the turn is drawn.
    std::unique_ptr<QuizUsersNames> leaving = std::move(usersNames_);
    cleanScene();
    // Without players there is nobody to index, so the turn ends before currUser is touched.
    if (userScores.empty()) {
        return;
    }
    if (currUser >= 0) {
        userScores[currUser].playing = false;
    }
    // With three players, index 2 becomes 3, wraps to 0 and opens the next round. After the last
    // player of round 5 currQuestion becomes 6, which selects the final list below.
    if (++currUser >= static_cast<int>(userScores.size())) {
        currUser = 0;
        ++currQuestion;
    }
    // Must come before standings(), which copies the players: the chooser finds the player to
    // highlight by this flag in the copies.
    userScores[currUser].playing = true;
    const std::vector<RankedUserModel> standing = standings();
    if (currQuestion <= ROUNDS) {
        showChooser(standing);
    } else {
        showFinalList(standing);
    }
}

std::vector<RankedUserModel> PlayAndPass::standings() {
    // Indices are sorted instead of the players, so currUser keeps its meaning. Scores 10, 30, 30
    // give the order 1, 2, 0 and the places 1, 2, 3: equal scores still get different places. The
    // place is also written back to userScores.
    std::vector<int> order(userScores.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return userScores[a].score > userScores[b].score; });
    std::vector<RankedUserModel> standing;
    for (std::size_t place = 0; place < order.size(); ++place) {
        RankedUserModel& player = userScores[order[place]];
        player.pos = static_cast<int>(place) + 1;
        standing.push_back(player);
    }
    return standing;
}

void PlayAndPass::showChooser(const std::vector<RankedUserModel>& standing) {
    quizDificulty = rt::make<QuizDificultyPlayPass>(*this, *canvas, currQuestion, standing);
}

void PlayAndPass::showChooserAgain() {
    // Shows the chooser for the same turn: neither currUser nor currQuestion moves.
    cleanScene();
    showChooser(standings());
}

void PlayAndPass::showFinalList(const std::vector<RankedUserModel>& standing) {
    finalList_ =
        rt::make<QuizRoundScores>(*this, *canvas, standing, std::nullopt, FINAL_LIST_SECONDS);
    // The handler captures this, so its connection is held in a member that forgetScreens can cut.
    finalListEnd_ = finalList_->timeOutSignal().add([this](int) { onFinalListEnd(); });
}

void PlayAndPass::onFinalListEnd() {
    // The list's bar is the caller: the list goes at the next step, not inside its own signal.
    rt::Ref<QuizRoundScores> ending = std::move(finalList_);
    currQuestion = 1;
    currUser = -1;
    // nextTurn clears the flag of the current player, but skips that at -1, so the flag set on the
    // way to the final list has to be cleared here.
    for (RankedUserModel& player : userScores) {
        player.playing = false;
        player.score = 0;
    }
    nextTurn();
}

std::string PlayAndPass::playerName() const {
    if (currUser < 0 || currUser >= static_cast<int>(userScores.size())) {
        return "";
    }
    return userScores[currUser].name;
}
