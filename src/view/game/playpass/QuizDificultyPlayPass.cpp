/*
 * Lays out the chooser in the constructor and keeps no clock. The standings run down from the top
 * bar, while the level grid, the optional label and the question line are stacked upwards from the
 * bottom of the stage. Backgrounds, separators and the grid go on the canvas, the texts on the
 * game's sprite. A level press goes straight to the game through questionDificultySet.
 */
#include "view/game/playpass/QuizDificultyPlayPass.h"

#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/ILoading.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "runtime/display/Sprite.h"
#include "view/game/IGame.h"
#include "view/sections/quiz/ChooserLayout.h"
#include "view/sections/quiz/LevelGrid.h"

namespace {

constexpr int BOTTOM_MARGIN = 10;
constexpr int LABEL_GAP = 4;
constexpr int PLACE_WIDTH = 200;
constexpr int TEXT_INSET = 8;

}  // namespace

QuizDificultyPlayPass::QuizDificultyPlayPass(IGame& game, CanvasControl& canvas, int question,
                                             const std::vector<RankedUserModel>& data)
    : game_(game), showsLabel_(static_cast<int>(data.size()) < LABEL_BELOW_PLAYERS) {
    rt::Sprite* parent = &game.sprite();
    canvas.lock();
    int top = chooser::drawTopBar(canvas) + chooser::FIRST_ROW_GAP;
    // Places are counted from the order of `data`, so the caller has to pass the players already
    // sorted.
    int place = 1;
    for (const RankedUserModel& player : data) {
        PointM row = chooser::rowRect(top);
        if (player.playing) {
            chooser::drawPill(canvas, row);  // the green row of the player to play reads on it
        }
        // The texts keep clear of the band's round ends.
        const PointM text = row.cp().add(TEXT_INSET, 0, -2 * TEXT_INSET);
        // Only the copy is cut to PLACE_WIDTH; the score field below still gets the full inset
        // row.
        auto name = TextFieldMobile::setTextRect(parent, "dificulty-line-title",
                                                 std::to_string(place++) + ". " + player.name,
                                                 text.cp().setR(PLACE_WIDTH, chooser::ROW_HEIGHT));
        auto score =
            TextFieldMobile::setTextRect(parent, "dificulty-line-n", player.pscore(), text);
        // The player whose turn it is in green, the others in ink.
        const unsigned color = player.playing ? Colors::green : Colors::darkBlue;
        setFieldColor(*name, color);
        setFieldColor(*score, color);
        // Name and score are pushed in pairs, so row i has its name at 2 * i and its score at 2 *
        // i + 1.
        rows_.push_back(name);
        rows_.push_back(score);
        chooser::drawSeparator(canvas, row);
        top += chooser::ROW_STEP;
    }

    // The grid stands at the bottom, the question line (and the label) just above it.
    const int gridTop =
        static_cast<int>(CORE::stageHeightDef()) - BOTTOM_MARGIN - LevelGrid::HEIGHT;
    // From here lineTop moves upwards: each element's height is subtracted before it is drawn,
    // because positions name its top edge. Without the label the question line ends LABEL_GAP
    // above the grid; with it, LABEL_GAP above the label.
    int lineTop = gridTop - LABEL_GAP;
    if (showsLabel_) {
        lineTop -= static_cast<int>(R::labelChooseDificulty.height);
        canvas.drawSheetP(PointM(0, lineTop).centerX(R::labelChooseDificulty),
                          R::labelChooseDificulty);
        lineTop -= LABEL_GAP;
    }
    lineTop -= chooser::LINE_HEIGHT;
    question_ = chooser::questionLine(parent, lineTop, "QUESTION " + std::to_string(question));
    LevelGrid::draw(canvas, PointM(0, gridTop).centerXv(LevelGrid::WIDTH),
                    [self = rt::WeakRef(this)](int level) {
                        if (auto chooser = self.lock()) {
                            chooser->game_.questionDificultySet(level);
                        }
                    });
    canvas.unlock();
    MainModel::loading().hide();
}

QuizDificultyPlayPass::~QuizDificultyPlayPass() = default;
