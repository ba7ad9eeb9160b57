#pragma once
// The "quiz" screen on which every game is played: one canvas the size of the stage, made
// once, and above it the game mode the home screen chose, made anew at each entry.

#include "framework/Section.h"
#include "runtime/core/RefCounted.h"

class CanvasControl;
class GameModes;

class QuizSection : public Section {
  public:
    QuizSection();
    ~QuizSection() override;

    /// Hides the loading overlay, destroys any hosted mode and hosts a new one for
    /// Game::currGameType (none when that mode has no class).
    void initGame();
    /// Destroys, removes and forgets the hosted mode; nothing when none is hosted.
    void destroy();

    CanvasControl* canvas() const { return canvas_.get(); }
    GameModes* mode() const { return mode_.get(); }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;
    /// The mode for `type` on the canvas (makeGameMode).
    virtual rt::Ref<GameModes> makeMode(int type);

  private:
    void onLeft(rt::Event& event);

    rt::Ref<CanvasControl> canvas_;
    rt::Ref<GameModes> mode_;
};
