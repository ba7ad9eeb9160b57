#include "view/sections/quiz/QuizQuestion.h"

#include "framework/Box.h"
#include "framework/CanvasControl.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "view/components/BarTimer.h"
#include "view/game/IGame.h"

QuizQuestion::QuizQuestion(IGame& game, CanvasControl& canvas, std::optional<QuestionVO> q,
                           int seconds, int questionDelay, const std::string&)
    : game_(game),
      canvas_(canvas),
      user_(*MainModel::instance().userModel),
      q_(std::move(q)),
      seconds_(seconds),
      delay_(questionDelay),
      online_(false) {}

QuizQuestion::~QuizQuestion() {
    timer_.cancel();
    unlock_.cancel();
}

void QuizQuestion::destroy() {}
