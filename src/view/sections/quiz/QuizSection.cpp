/*
 * Swaps game modes over one lasting canvas. Entering replaces the mode before sliding in; leaving
 * keeps it on display until the slide has finished, then detaches it and clears the canvas.
 */
#include "view/sections/quiz/QuizSection.h"

#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/ILoading.h"
#include "model/MainModel.h"
#include "view/game/GameModeFactory.h"
#include "view/game/GameModes.h"
#include "view/game/online/Game.h"

QuizSection::QuizSection() = default;

QuizSection::~QuizSection() = default;

void QuizSection::onInit() {
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    addChild(canvas_);
}

void QuizSection::onTransitionIn() {
    initGame();
    slideIn();
}

void QuizSection::initGame() {
    MainModel::loading().hide();
    // The old mode goes first, because the new one is built on the same canvas.
    destroy();
    mode_ = makeMode(Game::currGameType);
    if (mode_) {
        addChild(mode_);
    }
}

rt::Ref<GameModes> QuizSection::makeMode(int type) {
    return makeGameMode(type, canvas_);
}

void QuizSection::destroy() {
    if (!mode_) {
        return;
    }
    // Moving the reference out empties mode_ first, so a nested call to destroy returns at once,
    // and the local keeps the mode alive until it is removed.
    rt::Ref<GameModes> mode = std::move(mode_);
    mode->destroy();
    removeChild(mode.get());
}

void QuizSection::onTransitionOut() {
    // Heard after the navigator's own handler: the transition completes, then the scene goes.
    addEventListener(EVENT_TRANSITION_OUT_COMPLETE, this, &QuizSection::onLeft);
    slideOut();
}

void QuizSection::onLeft(rt::Event&) {
    removeEventListener(EVENT_TRANSITION_OUT_COMPLETE, this, &QuizSection::onLeft);
    // A mode that has not destroyed itself is only detached.
    if (mode_) {
        removeChild(mode_.get());
        mode_ = nullptr;
    }
    canvas_->clear();
}
