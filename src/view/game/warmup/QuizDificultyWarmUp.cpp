/*
 * Draws the warm-up chooser from top to bottom in the constructor: three figure rows, the question
 * line, the label and the level grid. The figures start at "0" and stay so until update fills them
 * from a reply. A level press goes to the game through questionDificultySet. There is no time
 * limit here.
 */
#include "view/game/warmup/QuizDificultyWarmUp.h"

#include <array>

#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "model/Utils.h"
#include "runtime/display/Sprite.h"
#include "view/game/IGame.h"
#include "view/sections/quiz/ChooserLayout.h"
#include "view/sections/quiz/LevelGrid.h"

namespace {

constexpr int LABEL_GAP = 8;
constexpr int GAPS = 3;

// A missing member counts as 0, so an incomplete reply still fills every row.
double numberOf(const nlohmann::json& values, const char* key) {
    const nlohmann::json* member = ReplyValue::member(values, key);
    return member ? ReplyValue::toNumber(*member) : 0;
}

}  // namespace

QuizDificultyWarmUp::QuizDificultyWarmUp(IGame& game, CanvasControl& canvas, int question)
    : game_(game) {
    rt::Sprite* parent = &game.sprite();
    // `e` is added in three places: above the rows, above the question line and above the grid.
    // GAPS has to match that number when the layout changes.
    const int e = Device::extra(GAPS);
    canvas.lock();
    int top = chooser::drawTopBar(canvas) + chooser::FIRST_ROW_GAP + e;
    const std::array<const rt::Rect*, 3> labels{&R::labelTraining01, &R::labelTraining02,
                                                &R::labelTraining03};
    // Paired with the labels by index, so both arrays must keep the same order. The entries point
    // at the members themselves, which lets drawFigureRows fill them; update dereferences them
    // later.
    const std::array<rt::Ref<rt::TextField>*, 3> fields{&lastAnswer_, &total_, &rightAnswers_};
    top = chooser::drawFigureRows(canvas, parent, top, labels, fields, "0");
    top += e;
    question_ = chooser::questionLine(parent, top, "QUESTION " + std::to_string(question));
    // `top` is the running upper edge: every element adds its own height and gap before the next
    // one is placed.
    top += chooser::LINE_HEIGHT + chooser::LINE_GAP;
    canvas.drawSheetP(PointM(0, top).centerX(R::labelChooseDificulty), R::labelChooseDificulty);
    top += static_cast<int>(R::labelChooseDificulty.height) + LABEL_GAP + e;
    LevelGrid::draw(canvas, PointM(0, top).centerXv(LevelGrid::WIDTH),
                    [self = rt::WeakRef(this)](int level) {
                        // A chooser its mode has dropped hands nothing over.
                        if (auto chooser = self.lock()) {
                            chooser->game_.questionDificultySet(level);
                        }
                    });
    canvas.unlock();
    MainModel::loading().hide();
}

QuizDificultyWarmUp::~QuizDificultyWarmUp() = default;

void QuizDificultyWarmUp::update(const nlohmann::json& values) {
    lastAnswer_->setText(Utils::formatNumber(numberOf(values, "last_answer")));
    setFieldColor(*lastAnswer_, Colors::green);
    total_->setText(Utils::formatNumber(numberOf(values, "section_score")));
    setFieldColor(*total_, Colors::green);
    // Kept as doubles so that half of an odd number of answers is not rounded down in the colour
    // test below.
    const double right = numberOf(values, "correct_answers");
    const double answers = numberOf(values, "total_answers");
    rightAnswers_->setText(ReplyValue::numberText(right) + "/" + ReplyValue::numberText(answers));
    // Green from half right upwards: 3 of 6 is green, 2 of 5 falls short of 2.5 and is red, and 0
    // of 0 is green.
    setFieldColor(*rightAnswers_, right >= answers / 2 ? Colors::green : Colors::red);
}
