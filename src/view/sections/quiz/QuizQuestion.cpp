/*
 * Shows one question with four answers, a time bar and, online, a joker, and takes it from fade-in
 * to result. The constructor draws everything, locks the buttons until the texts have had time to
 * appear, and arms a deadline. A press or the deadline ends up in onAnswer(), which records the
 * answer in q_, passes it to the game and shows the result. isAnswerGiven lets that happen once,
 * and timer_ also serves as the sign that the screen is still live. Callbacks hold weak
 * references, so a late one finds nothing to act on.
 */
#include "view/sections/quiz/QuizQuestion.h"

#include <random>

#include "controllers/GooglePlay.h"
#include "controllers/RoomController.h"
#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/PointM.h"
#include "framework/TextFieldMobile.h"
#include "framework/UpperCaseTextField.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/display/Sprite.h"
#include "services/APICall.h"
#include "view/components/BarTimer.h"
#include "view/components/Motion.h"
#include "view/game/GameModes.h"
#include "view/game/IGame.h"
#include "view/game/online/Game.h"

namespace {

// Layout in design units, top to bottom.
constexpr int PANEL_TOP = 6;
constexpr int PANEL_PADDING = 12;
constexpr int PANEL_LINE = 16;
constexpr int LEVEL_TOP = 31;
constexpr int QUESTION_TOP = 48;
constexpr int GAP = 6;
constexpr int ANSWER_GAP = 4;
constexpr int ANSWER_PADDING = 14;
constexpr int JOKER_LABEL = 11;
/// Gaps that share the spare height.
constexpr int GAPS = 4;
/// The achievement of a right answer at level k is ACHIEVEMENT_BASE + k.
constexpr int ACHIEVEMENT_BASE = 30;
// Alpha of the right answer's box while the wrong pick blinks at full strength.
constexpr double RIGHT_BEHIND_WRONG = 0.5;
constexpr int NO_JOKERS_STATUS = 2;
constexpr double NO_JOKERS_SECONDS = 2;

// Adding 0.5 before the cast rounds to the nearest millisecond: 2.0006 seconds give 2001, where
// plain truncation would give 2000. This holds for durations of zero or more.
rt::Millis millis(double seconds) {
    return static_cast<rt::Millis>(seconds * 1000 + 0.5);
}

// Returns a reference into `q`, so `q` must outlive its use. Index 3 falls to the default branch.
const std::string& answerText(const QuestionVO& q, int i) {
    switch (i) {
        case 0:
            return q.a1;
        case 1:
            return q.a2;
        case 2:
            return q.a3;
        default:
            return q.a4;
    }
}

/// Centres a field's text vertically on `area` (device units).
void centreVertically(rt::TextField& field, const PointM& area) {
    // The gutter counts twice, above and below the text. A field 30 high in an area 60 high at y
    // 100 ends up at y 115.
    const double height = field.textHeight() + 2 * rt::TextField::GUTTER;
    field.setHeight(height);
    field.setY(area.y + (area.height - height) / 2);
}

int randomAnswer() {
    // The generator is seeded once, on the first call, and shared by later questions.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 3)(generator);
}

}  // namespace

QuizQuestion::QuizQuestion(IGame& game, CanvasControl& canvas, std::optional<QuestionVO> q,
                           int seconds, int questionDelay, const std::string& playerName)
    : game_(game),
      canvas_(canvas),
      user_(MainModel::instance().userModel),
      q_(std::move(q)),
      seconds_(seconds),
      delay_(questionDelay),
      online_(Game::currGameType == GameModes::PLAY_GAME) {
    // Without a question nothing is drawn or armed, and barTimer_ stays unset. destroy() still
    // works then, because timer_ is not pending and it returns at once.
    if (!q_) {
        return;
    }
    draw(playerName);
    appear();
    // The deadline matches the bar, which waits delay_ + 1 seconds and then runs for seconds_.
    // With 20 seconds and a delay of 2 both end after 23 seconds, so changing one means changing
    // the other.
    timer_ = rt::Clock::main().callLater(millis(seconds_ + delay_ + 1), [self = rt::WeakRef(this)] {
        if (auto screen = self.lock()) {
            screen->onTimerEnd();
        }
    });
    MainModel::loading().hide();
    barTimer_->animate(seconds_, delay_ + 1, q_->id, "SECOND", "S");
}

QuizQuestion::~QuizQuestion() = default;

void QuizQuestion::draw(const std::string& playerName) {
    // Spare height is split into four shares: one above the panel, one above the answers and one
    // above the bar, which leaves the fourth below it.
    const int e = Device::extra(GAPS);
    canvas_.lock();
    canvas_.clear();
    const int panelTop = PANEL_TOP + e;
    drawPanel(panelTop, playerName);
    const int answersTop = panelTop + static_cast<int>(R::questionBackground.height) + GAP + e;
    drawAnswers(answersTop);
    const int barTop =
        answersTop + 4 * static_cast<int>(R::btAnswerDown.height) + 3 * ANSWER_GAP + GAP + e;
    drawBar(barTop);
    canvas_.unlock();
}

void QuizQuestion::drawPanel(int top, const std::string& playerName) {
    rt::Sprite* parent = &game_.sprite();
    const rt::Rect& art = R::game(R::questionBackground);
    PointM panel = PointM(0, top).centerX(art).setRect(art);
    canvas_.drawSheetP(panel, art);
    const int inner = static_cast<int>(art.width) - 2 * PANEL_PADDING;
    PointM line = panel.cp().add(PANEL_PADDING, PANEL_PADDING).setR(inner, PANEL_LINE);
    // Outside a room there is no question count, so the number shown is 0.
    const int n = MainModel::ROOM ? MainModel::ROOM->question : 0;
    TextFieldMobile::setTextRect(parent, "question-number", "QUESTION " + std::to_string(n), line);
    const std::string slot = playerName.empty() ? "ID: " + std::to_string(q_->id) : playerName;
    TextFieldMobile::setTextRect(parent, "question-id", slot, line);
    // `line` already starts 12 below the panel's top, so the padding is taken off again: 31 - 12 =
    // 19 further down.
    TextFieldMobile::setTextRect(parent, "question-level", "LEVEL " + std::to_string(q_->level),
                                 line.cp().add(0, LEVEL_TOP - PANEL_PADDING));
    PointM text = panel.cp()
                      .add(PANEL_PADDING, QUESTION_TOP)
                      .setR(inner, art.height - QUESTION_TOP - PANEL_PADDING);
    auto question = TextFieldMobile::setTextRect(
        parent, "question", UpperCaseTextField::toUpper(q_->question), text, false, true, true);
    centreVertically(*question, text);
}

void QuizQuestion::drawAnswers(int top) {
    rt::Sprite* parent = &game_.sprite();
    const rt::Rect& look = R::btAnswerDown;
    const int f = Device::f;
    correct_ = rt::make<Box>(R::btAnswerUp.width * f, R::btAnswerUp.height * f, Colors::green);
    wrong_ = rt::make<Box>(R::btAnswerUp.width * f, R::btAnswerUp.height * f, Colors::greenR);
    // The result boxes are added before the answer texts, so they lie behind them in the parent.
    // They stay hidden until showResult().
    for (Box* box : {correct_.get(), wrong_.get()}) {
        box->setVisible(false);
        parent->addChild(rt::Ref<Box>(box));
    }
    for (int i = 0; i < 4; ++i) {
        PointM button = PointM(0, top + i * (static_cast<int>(look.height) + ANSWER_GAP))
                            .centerX(look)
                            .setRect(look);
        // Kept so that showResult() can lay a result box exactly over a button.
        ansFinalPos_[i] = {button.x, button.y};
        canvas_.createSheetButtonP(
            button, look, R::btAnswerUp,
            [self = rt::WeakRef(this)](const EventData& data) {
                auto screen = self.lock();
                const int* index = std::get_if<int>(&data);
                if (screen) {
                    // The button hands back the index it was created with.
                    screen->onAnswer(index ? *index : 0);
                }
            },
            i, true, ANSWERS_GROUP);
        PointM text =
            button.cp().add(ANSWER_PADDING).setR(look.width - 2 * ANSWER_PADDING, look.height);
        ansFinal_[i] = TextFieldMobile::setTextRect(parent, "answer",
                                                    UpperCaseTextField::toUpper(answerText(*q_, i)),
                                                    text, false, true, true);
        centreVertically(*ansFinal_[i], text);
        // Starts invisible; appear() fades it in.
        ansFinal_[i]->setAlpha(0);
    }
}

void QuizQuestion::drawBar(int top) {
    rt::Sprite* parent = &game_.sprite();
    const rt::Rect& answer = R::btAnswerDown;
    const rt::Rect& frame = online_ ? R::barraProgressoTimer : R::barraProgressoLevel;
    PointM place = PointM(0, top).centerX(answer);
    canvas_.drawSheetP(place, frame);
    barTimer_ = rt::make<BarTimer>(static_cast<int>(place.x), static_cast<int>(place.y));
    parent->addChild(barTimer_);
    barTimer_->timeOutSignal.add([self = rt::WeakRef(this)](int id) {
        if (auto screen = self.lock()) {
            screen->barTimeOutSignal.dispatch(id);
        }
    });
    if (!online_) {
        return;
    }
    // The group's lock belongs to the canvas, and onAnswer() of an earlier question on the same
    // canvas leaves it locked.
    canvas_.unlockGroup(JOKER_GROUP);
    // With no jokers left the button looks spent but can still be pressed, and onJoker() then
    // explains why nothing happens. A joker already used locks the button instead.
    const bool spent = user_->usedJoker || user_->jokers <= 0;
    PointM joker = place.cp().add(frame.width).setRect(R::jokerOn);
    canvas_.createSheetButtonP(
        joker, spent ? R::jokerOff : R::jokerOn, R::jokerOff,
        [self = rt::WeakRef(this)](const EventData&) {
            if (auto screen = self.lock()) {
                screen->onJoker();
            }
        },
        {}, true, JOKER_GROUP);
    TextFieldMobile::setTextRect(
        parent, "joker", "JOKER",
        joker.cp().add(0, R::jokerOn.height).setR(R::jokerOn.width, JOKER_LABEL));
    if (user_->usedJoker) {
        canvas_.lockGroup(JOKER_GROUP);
    }
}

void QuizQuestion::appear() {
    // No press is accepted until the unlock below, so a player cannot answer before the texts
    // begin to show.
    canvas_.lockGroup(ANSWERS_GROUP);
    canvas_.lockGroup(JOKER_GROUP);
    for (int i = 0; i < 4; ++i) {
        // Answer i starts i times FADE_STAGGER after the first, so the texts come in one after
        // another.
        Motion::alpha(*ansFinal_[i], 1, FADE_SECONDS, {.delay = delay_ + FADE_STAGGER * i});
    }
    unlock_ = rt::Clock::main().callLater(millis(delay_ + UNLOCK_AFTER_DELAY),
                                          [self = rt::WeakRef(this)] {
                                              auto screen = self.lock();
                                              if (!screen || screen->isAnswerGiven) {
                                                  return;
                                              }
                                              screen->canvas_.unlockGroup(ANSWERS_GROUP);
                                              // A used joker keeps its button locked for the whole
                                              // question.
                                              if (!screen->user_->usedJoker) {
                                                  screen->canvas_.unlockGroup(JOKER_GROUP);
                                              }
                                          });
}

// `index` is the button pressed, 0 to 3, or -1 when time ran out. The deadline in timer_ stays
// armed after a press, so timeOutSignal still comes at the full time unless destroy() cancels it.
void QuizQuestion::onAnswer(int index) {
    if (isAnswerGiven) {
        return;
    }
    // Set before anything else, so that a second press or the deadline cannot record another
    // answer.
    isAnswerGiven = true;
    canvas_.lockGroup(ANSWERS_GROUP);
    canvas_.lockGroup(JOKER_GROUP);
    // Otherwise a pending unlock would be left to run after the buttons were locked for good.
    unlock_.cancel();
    // The game receives q_ with time and index filled in, so both are written before
    // answerGiven().
    q_->answerTime = barTimer_->getCurrTime();
    q_->answerGiven = index;
    game_.answerGiven(*q_);
    barTimer_->stop();
    showResult(index);
}

void QuizQuestion::showResult(int index) {
    const rt::Point right = ansFinalPos_[q_->correct];
    correct_->setPosition(right.x, right.y);
    correct_->setAlpha(0);
    wrong_->setAlpha(0);
    // -1 has no button position, so the wrong box is left where it is. After a time-out neither
    // box is made visible and the bar shows 0 points.
    if (index >= 0) {
        wrong_->setPosition(ansFinalPos_[index].x, ansFinalPos_[index].y);
    }
    if (index >= 0 && q_->isCorrect()) {
        wrong_->setVisible(false);
        correct_->setVisible(true);
        blink(*correct_);
        // A right answer at level 3 unlocks achievement 30 + 3 = 33.
        GooglePlay::unlockAchievement(ACHIEVEMENT_BASE + q_->level);
        barTimer_->setText("", 0, false);
    } else if (index >= 0) {
        correct_->setVisible(true);
        correct_->setAlpha(RIGHT_BEHIND_WRONG);
        wrong_->setVisible(true);
        blink(*wrong_);
        barTimer_->setWrong();
    }
    const int points = index >= 0 ? q_->points() : 0;
    barTimer_->setText(std::to_string(points) + " points");
}

// Three fades in a row, each started when the last completes: in, out and in again, so the box
// ends fully shown. The weak reference keeps the chain from holding a box whose screen has gone.
void QuizQuestion::blink(Box& box) {
    rt::WeakRef<Box> target(&box);
    Motion::alpha(box, 1, BLINK_SECONDS, {.onComplete = [target] {
                      auto faded = target.lock();
                      if (!faded) {
                          return;
                      }
                      Motion::alpha(*faded, 0, BLINK_SECONDS, {.onComplete = [target] {
                          if (auto shown = target.lock()) {
                              Motion::alpha(*shown, 1, BLINK_SECONDS);
                          }
                      }});
                  }});
}

void QuizQuestion::onTimerEnd() {
    if (!isAnswerGiven) {
        onAnswer(-1);
    }
    // Cancelled before the signal, so a listener that calls destroy() finds no pending deadline
    // and changes nothing.
    timer_.cancel();
    timeOutSignal.dispatch(isAnswerGiven);
}

void QuizQuestion::onJoker() {
    // Locked before the count is checked, so the no-jokers message comes once per question.
    canvas_.lockGroup(JOKER_GROUP);
    if (user_->jokers <= 0) {
        MainModel::notify(MainModel::instance().getText(NO_JOKERS_TEXT), NO_JOKERS_STATUS,
                          NO_JOKERS_SECONDS);
        return;
    }
    int first = q_->correct;
    // Two different wrong answers are drawn by repeating until they fit. If the right one is 2 and
    // the first draw gives 0, the second can only be 1 or 3, which leaves the right answer and one
    // wrong one.
    while (first == q_->correct) {
        first = randomAnswer();
    }
    int second = q_->correct;
    while (second == q_->correct || second == first) {
        second = randomAnswer();
    }
    ansFinal_[first]->setAlpha(0);
    ansFinal_[second]->setAlpha(0);
    // A fade-in may still be running and would bring the text back. Only the text goes; the button
    // under it keeps working.
    Motion::kill(*ansFinal_[first]);
    Motion::kill(*ansFinal_[second]);
    if (MainModel::API) {
        MainModel::API->call(ZulmoEvent::JOKER_USED, "usedJoker", {{"id_user", user_->id}});
    }
    // The local count drops without waiting for the server's reply, and also when there is no API
    // object to call.
    user_->jokers -= 1;
    // The flag sits on the user rather than on this screen, so the next question's drawBar() and
    // appear() see it too.
    user_->usedJoker = true;
}

void QuizQuestion::destroy() {
    // Nothing pending means the deadline has passed, destroy() already ran or there was no
    // question, so there is no running clock to stop.
    if (!timer_.pending()) {
        return;
    }
    canvas_.lockGroup(ANSWERS_GROUP);
    canvas_.lockGroup(JOKER_GROUP);
    unlock_.cancel();
    barTimer_->stop();
    timer_.cancel();
}
