/*
 * Takes the player through online rounds as a chain of timers and server replies. The constructor
 * subscribes and asks for the time; the reply opens a count-down, roundStart fetches the
 * questions, and their arrival opens the first chooser. A choice leads to the question screen and,
 * 10 seconds later, to a ranking or, after the fifth question, to the waiting screen and the final
 * list. The next round start from the server runs the chain again. The steps share the room's
 * question number, which question_ restores when the server moves it. Exit events, failed waits
 * and deactivation end in goExitGame.
 */
#include "view/game/online/Game.h"

#include <cctype>
#include <memory>
#include <string>

#include "controllers/FacebookController.h"
#include "controllers/RoomController.h"
#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/ILoading.h"
#include "model/MainModel.h"
#include "model/RankingRows.h"
#include "model/ReplyValue.h"
#include "model/UserModel.h"
#include "model/vo/QuestionVO.h"
#include "model/vo/RankedUserModel.h"
#include "runtime/core/NativeApplication.h"
#include "services/APICall.h"
#include "services/Red5Conn.h"
#include "view/game/online/QuizDificulty.h"
#include "view/game/online/QuizQuestionScores.h"
#include "view/game/online/QuizRoundWaiting.h"
#include "view/sections/quiz/QuizCountDown.h"
#include "view/sections/quiz/QuizQuestion.h"
#include "view/sections/quiz/QuizRoundScores.h"

namespace {

constexpr rt::Millis SECOND = 1000;
const std::string JOINING_STATUS = "Getting current round info";

UserModel& player() {
    return *MainModel::instance().userModel;
}

RoomController& room() {
    return *MainModel::ROOM;
}

std::string upper(std::string text) {
    for (char& c : text) {
        // The cast matters for bytes above 127: where char is signed they are negative, and
        // toupper is undefined for negative values other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string wholeNumber(double value) {
    // The cast cuts the fraction off instead of rounding, so 1234.9 gives "1234".
    return std::to_string(static_cast<long long>(value));
}

}  // namespace

Game::Game(rt::Ref<CanvasControl> canvas) : GameModes(std::move(canvas)) {
    ILoading& loading = MainModel::loading();
    loading.show();
    loading.setText(JOINING_STATUS);
    // The overlay outlives the game: its callbacks reach the game only while it plays.
    waitCallback_ = loading.setCallback(RETRY_TICK, [self = rt::WeakRef<Game>(this)] {
        if (auto game = self.lock(); game && !game->left_) {
            game->initCallback();
        }
    });

    // These listeners are in place before the room is entered and the time is asked for, so even a
    // quick reply finds them. The round result is not among them: roundStart connects it, so a
    // player still waiting for the next round ignores the result of the running one.
    Red5Conn& link = *MainModel::RED5;
    signals_.push_back(link.timeToNextRoundSignal.add(
        [this](int seconds, int ms, int round) { timeToNextRoundArrive(seconds, ms, round); }));
    signals_.push_back(link.roundStartSignal.add([this](int round) { roundStart(round); }));
    signals_.push_back(link.roundQuestionSignal.add([this](int) { keepQuestion(); }));
    CentralEventSystem& bus = CentralEventSystem::singleton();
    registrations_.push_back(
        bus.listen(ZulmoEvent::QUESTIONS_ARRIVED, this, &Game::questionsArrived));
    registrations_.push_back(
        bus.listen(ZulmoEvent::ROUND_RESULT_ARRIVED, this, &Game::roundResultArrived));
    registrations_.push_back(bus.listen(ZulmoEvent::ROUND_LEADER, this, &Game::roundLeader));
    registrations_.push_back(
        bus.listen(ZulmoEvent::ANSWER_GIVEN_RESPONSE, this, &Game::answerSaved));
    registrations_.push_back(bus.listen(ZulmoEvent::EXIT_GAME, this, &Game::onExitGame));
    registrations_.push_back(bus.listen(ZulmoEvent::GO_BACK, this, &Game::onExitGame));

    room().signInRoom(ROOM);
    link.getTimeToNextRound();
    registrations_.push_back(
        rt::NativeApplication::instance().listen(rt::Event::DEACTIVATE, this, &Game::onDeactivate));
}

Game::~Game() = default;

std::optional<int> Game::joinedQuestion(int seconds) {
    if (seconds <= JOIN_ABOVE) {
        return std::nullopt;
    }
    // Rounds the elapsed time up to the next question boundary. With 95 seconds left, 25 have
    // passed: (25 + 19) / 20 + 1 = 3, and question 3 begins at second 40. Exactly on a boundary
    // the question just beginning is taken: 100 left gives (20 + 19) / 20 + 1 = 2. With 41 left
    // the result is 5, the highest a running round can give.
    const int elapsed = ROUND_SECONDS - seconds;
    return (elapsed + QUESTION_SECONDS - 1) / QUESTION_SECONDS + 1;
}

std::string Game::joiningText(int question) {
    return upper("Joining round\nquestion " + std::to_string(question) + "...");
}

std::string Game::shareDescription(const RankedUserModel& own) {
    const std::string score = wholeNumber(own.score);
    if (own.pos == 1) {
        return "I've just made it to the top! I scored " + score +
               " points in this round of ZulmoQuiz.";
    }
    return "I've just made " + score + " points in this round of ZulmoQuiz.";
}

void Game::initCallback() {
    ILoading& loading = MainModel::loading();
    // The overlay is shown first and the callback set after it, since showing drops a callback
    // already armed. This second watch asks nothing more: when it fires, the game is left.
    loading.show();
    MainModel::RED5->getTimeToNextRound();
    waitCallback_ = loading.setCallback(GIVE_UP_TICK, [self = rt::WeakRef<Game>(this)] {
        if (auto game = self.lock(); game && !game->left_) {
            game->giveUp();
        }
    });
}

void Game::giveUp() {
    goExitGame();
}

void Game::timeToNextRoundArrive(int seconds, int, int round) {
    // One count-down and one local start at most: a late first reply, or the retry's reply
    // after it, finds the game already counting down (or playing) and changes nothing.
    if (timeReplied_) {
        MainModel::loading().hide();
        return;
    }
    timeReplied_ = true;
    room().round = round;
    const std::optional<int> joined = joinedQuestion(seconds);
    int length = seconds;
    if (joined) {
        joinedAt_ = *joined;
        room().question = *joined;
        // The rest of the division is the time to the boundary joinedQuestion chose: 95 % 20 = 15
        // seconds, which takes second 25 to second 40. Without a join the count-down runs the full
        // time to the next round, and no local timer is set, because the server's round start
        // signal begins it.
        length = seconds % QUESTION_SECONDS;
        // Scheduled even at 0, so that the count-down below exists when it runs.
        roundStartTimer_ =
            rt::Clock::main().callLater(length * SECOND, [this] { roundStart(std::nullopt); });
    }
    cleanScene();
    quizCount = rt::make<QuizCountDown>(*this, *canvas, length);
    quizCount->startTimer();
    MainModel::loading().hide();
    if (joined) {
        quizCount->setInfoText(joiningText(*joined));
    }
}

void Game::roundStart(std::optional<int> round) {
    // Set here as well, so that a time reply arriving after the round began cannot put a
    // count-down over it.
    timeReplied_ = true;
    listenForItems(false);
    if (round) {
        room().round = *round;
    }
    // A round number means the server began a new round, so play starts at question 1. Without one
    // this is the local start of a joined round: the room keeps the round from the time reply, and
    // play starts at the question joined at.
    question_ = round ? 1 : joinedAt_;
    room().question = question_;
    if (quizCount) {
        quizCount->destroy();
        quizCount = nullptr;
    }
    if (quizTempWait) {
        quizTempWait->distroy();
        quizTempWait = nullptr;
    }
    finalRoundTimer_.cancel();
    // A step of the previous round still pending (a late questions reply shifted it) would
    // move the new round's question number.
    roundStartTimer_.cancel();
    newQuestionTimer_.cancel();
    rankingStep_.cancel();
    roundResultsArrived_ = false;
    player().usedJoker = false;
    roundResultSignal_.disconnect();
    // Connected anew for each round, because roundResult drops the connection after the first
    // result it hears.
    roundResultSignal_ = MainModel::RED5->roundResultSignal.add([this](int r) { roundResult(r); });
    MainModel::API->call(ZulmoEvent::QUESTIONS_ARRIVED, "getRoundQuestions",
                         {{"id_round", room().round}, {"id_user", player().id}});
}

void Game::questionsArrived(ZulmoEvent& event) {
    MainModel::loading().hide();
    // Emptied even when the reply holds no list, so questions of the last round never reach this
    // one. The round then goes on with empty lists, and getQuestion returns none.
    for (auto& list : questions_) {
        list.clear();
    }
    const nlohmann::json& values = event.values();
    if (values.is_array()) {
        for (const auto& element : values) {
            QuestionVO q(element);
            // A level outside the six has no list: such a question is dropped.
            if (q.level >= 1 && q.level <= LEVELS) {
                questions_[q.level - 1].push_back(q);
            }
        }
    }
    roundQuestion();
}

void Game::roundQuestion() {
    cleanScene();
    if (quizQuestion) {
        quizQuestion->destroy();
        quizQuestion = nullptr;
    }
    quizDificulty = rt::make<QuizDificulty>(*this, *canvas, CHOOSER_SECONDS);
    choosersMade_ = true;
    newQuestionTimer_.cancel();
    // The 20 seconds run from the moment the chooser opens, not from the choice. A choice takes up
    // to 6 seconds and the ranking step follows 10 later, so that step falls at second 16 at the
    // latest, before this timer moves on.
    newQuestionTimer_ =
        rt::Clock::main().callLater(QUESTION_SECONDS * SECOND, [this] { newQuestionTimerEvent(); });
    // At question 1 no points are asked for, so the chooser keeps its placeholders.
    if (room().question > 1) {
        MainModel::API->call(ZulmoEvent::ROUND_LEADER, "getRoundPoints",
                             {{"id_user", player().id}, {"id_round", room().round}});
    }
}

void Game::roundLeader(ZulmoEvent& event) {
    // A leader reply that comes before this game has opened any chooser ends the game.
    if (!choosersMade_) {
        goExitGame();
        return;
    }
    if (quizDificulty) {
        quizDificulty->update(event.values());
    }
}

void Game::questionDificultySet(int level, int extraTime) {
    // Kept for the screens after the question: the seconds the player did not use in the chooser
    // lengthen their bars.
    extraTime_ = extraTime;
    cleanScene();
    quizQuestion =
        rt::make<QuizQuestion>(*this, *canvas, getQuestion(level), ANSWER_SECONDS, QUESTION_DELAY);
    listenToBar(quizQuestion->barTimeOutSignal);
    MainModel::loading().hide();
    rankingStep_.cancel();
    rankingStep_ =
        rt::Clock::main().callLater(RANKING_AFTER * SECOND, [this] { gotoRoundTempScores(); });
}

std::optional<QuestionVO> Game::getQuestion(int level) const {
    const int n = room().question;
    if (level < 1 || level > LEVELS || n < 1) {
        return std::nullopt;
    }
    // The question number picks the entry and the level picks the list: level 3 at question 2
    // reads questions_[2][1]. Entries are not removed, so a level chosen at one question only has
    // its first entries passed over.
    const auto& list = questions_[level - 1];
    if (n > static_cast<int>(list.size())) {
        return std::nullopt;
    }
    return list[n - 1];
}

void Game::answerGiven(QuestionVO& q) {
    MainModel::API->call(ZulmoEvent::ANSWER_GIVEN_RESPONSE, "saveAnswer",
                         {{"answer_time", q.answerTime},
                          {"id_user", player().id},
                          {"id_question", q.id},
                          {"is_correct", q.isCorrect() ? 1 : 0},
                          {"level", q.level}});
}

void Game::answerSaved(ZulmoEvent&) {
    // Marks the user's data as outdated once the server has confirmed the answer.
    player().invalidated = true;
}

void Game::gotoRoundTempScores() {
    if (quizQuestion) {
        quizQuestion->destroy();
        quizQuestion = nullptr;
    }
    const int n = room().question;
    if (n < QUESTIONS) {
        // The same server action also brings the final list, but under another event name, which
        // keeps the two replies apart.
        MainModel::API->call(
            ZulmoEvent::ROUND_RESULT_TEMPORARY, "getRoundRanking",
            {{"id_round", room().round}, {"id_user", player().id}, {"limit", RANKING_LIMIT}});
        if (!temporaryResults_.active()) {
            temporaryResults_ = CentralEventSystem::singleton().listen(
                ZulmoEvent::ROUND_RESULT_TEMPORARY, this, &Game::roundResultTemporary);
        }
        return;
    }
    if (roundResultsArrived_) {
        return;  // the final list stays
    }
    cleanScene();
    // The bar fills what is left of the question's 20 seconds. After a choice at second 2 the
    // extra time is 4 and this step runs at second 12, so the bar lasts 4 + 4 = 8 seconds. The
    // final time-out then comes 10 seconds after the bar, at 18.
    quizTempWait = rt::make<QuizRoundWaiting>(*this, *canvas, WAITING_SECONDS + extraTime_);
    listenToBar(quizTempWait->timeOutSignal());
    finalRoundTimer_.cancel();
    finalRoundTimer_ = rt::Clock::main().callLater(
        (WAITING_SECONDS + extraTime_ + FINAL_TIMEOUT_AFTER_WAIT) * SECOND,
        [this] { finalRoundTimeOut(); });
}

void Game::roundResultTemporary(ZulmoEvent& event) {
    const std::vector<RankedUserModel> rows = RankingRows::ofRound(event.values());
    cleanScene();
    quizTempScores =
        rt::make<QuizQuestionScores>(*this, *canvas, rows, WAITING_SECONDS + extraTime_ - 1);
    listenToBar(quizTempScores->timeOutSignal());
    cancelTempResults();
}

void Game::cancelTempResults() {
    temporaryResults_.reset();
}

void Game::newQuestionTimerEvent() {
    room().question = ++question_;
    // A ranking reply that is still on its way must not replace the chooser of the next question.
    cancelTempResults();
    // After the fifth question the number becomes 6 and no chooser opens; the game waits for the
    // result or the next round.
    if (room().question <= QUESTIONS) {
        roundQuestion();
    }
}

void Game::keepQuestion() {
    if (question_ > 0) {
        room().question = question_;
    }
}

void Game::roundResult(int) {
    if (quizTempWait) {
        quizTempWait->distroy();
        quizTempWait = nullptr;
    }
    // The result is here, so the warning about a missing one must not fire. Dropping the
    // connection makes a repeated push in the same round do nothing.
    finalRoundTimer_.cancel();
    roundResultSignal_.disconnect();
    MainModel::API->call(
        ZulmoEvent::ROUND_RESULT_ARRIVED, "getRoundRanking",
        {{"id_round", room().round}, {"id_user", player().id}, {"limit", FINAL_LIMIT}});
}

void Game::roundResultArrived(ZulmoEvent& event) {
    roundResultsArrived_ = true;
    MainModel::loading().hide();
    const std::vector<RankedUserModel> rows = RankingRows::ofRound(event.values());
    // Stays empty when the player is not among the rows received, and the list is then built
    // without an own row.
    std::optional<RankedUserModel> own;
    for (const RankedUserModel& row : rows) {
        if (row.id == player().id) {
            own = row;
            break;
        }
    }
    cleanScene();
    quizScores_ = rt::make<QuizRoundScores>(*this, *canvas, rows, own, FINAL_LIST_SECONDS);
    listenForItems(true);
}

void Game::questionTimeout(int) {
    canvas->lockGroup(QuizQuestion::ANSWERS_GROUP);
    canvas->lockGroup(QuizQuestion::JOKER_GROUP);
}

void Game::finalRoundTimeOut() {
    MainModel::notify(MainModel::instance().getText(SERVER_ISSUES_TEXT), 0, 3);
    warningExit_ = rt::Clock::main().callLater(WARNING_EXIT_SECONDS * SECOND, [this] {
        // Keeps the game alive to the end of this step, whatever the exit releases. The exit also
        // cancels the timer this callback belongs to.
        rt::Ref<Game> keep(this);
        goExitGame();
        MainModel::notify(MainModel::instance().getText(LEFT_ROUND_TEXT), 0, 3);
    });
}

void Game::itemSelected(ZulmoEvent& event) {
    const auto row = RankedUserModel::from(event.data);
    if (!row) {
        return;
    }
    MainModel::instance().facebook->share("Zulmo Quiz", "Zulmo Highscore", shareDescription(*row));
}

void Game::onExitGame(ZulmoEvent&) {
    goExitGame();
}

void Game::onDeactivate(rt::Event&) {
    if (left_) {
        return;
    }
    rt::Ref<Game> keep(this);
    goExitGame();
    // The game is gone by the time the player returns: the notice is heard apart from it.
    rt::NativeApplication& app = rt::NativeApplication::instance();
    // The listener needs its own token to remove itself, but the token exists only once
    // addListener has returned. Both sides therefore share a holder that is filled afterwards. The
    // listener captures nothing of the game and runs once, at the next activation.
    auto token = std::make_shared<rt::ListenerToken>();
    *token = app.addListener(rt::Event::ACTIVATE, [&app, token](rt::Event&) {
        app.removeListener(rt::Event::ACTIVATE, *token);
        MainModel::notify(MainModel::instance().getText(LEFT_ROUND_TEXT), 0, 3);
    });
}

void Game::goExitGame() {
    if (left_) {
        return;
    }
    // Set before anything is torn down, so that an exit event raised on the way finds the game
    // already left. Listeners and timers go next, before the shared exit and the room sign-off, so
    // no late reply builds a screen in between.
    left_ = true;
    rt::Ref<Game> keep(this);
    stopAll();
    quizScores_ = nullptr;
    goExitGameCommon();
    room().signOffRoom();
    MainModel::instance().userController->updateScoreData();
}

// The overlay's watchdog is not dropped here; its callbacks test left_ instead.
void Game::stopAll() {
    signals_.clear();
    roundResultSignal_.disconnect();
    bars_.clear();
    registrations_.clear();
    temporaryResults_.reset();
    items_.reset();
    roundStartTimer_.cancel();
    newQuestionTimer_.cancel();
    rankingStep_.cancel();
    finalRoundTimer_.cancel();
    warningExit_.cancel();
}

void Game::listenToBar(rt::Signal<int>& signal) {
    // Connections that have ended are removed first, or the list would grow with each question and
    // ranking screen.
    std::erase_if(bars_, [](const rt::ScopedConnection& c) { return !c.connected(); });
    bars_.push_back(signal.add([this](int id) { questionTimeout(id); }));
}

// Rows of the final list can be shared only between its arrival and the next round start.
// Switching on twice keeps a single listener, so one tap does not share twice.
void Game::listenForItems(bool on) {
    if (!on) {
        items_.reset();
    } else if (!items_.active()) {
        items_ = CentralEventSystem::singleton().listen(ZulmoEvent::ITEM_SELECTED, this,
                                                        &Game::itemSelected);
    }
}
