#pragma once
// The names screen of pass-the-device: one name field per player, each emptied when it gets
// the focus, and Play, which hands the names to the mode. Its back control returns to the
// player-count screen.

#include <string>
#include <vector>

#include "runtime/core/RefCounted.h"
#include "runtime/display/TextField.h"

class CanvasControl;
class PlayAndPass;

class QuizUsersNames {
  public:
    static constexpr int MAX_CHARS = 16;

    QuizUsersNames(PlayAndPass& mode, CanvasControl& canvas, int players);

    /// "PLAYER 0" followed by the player's number, counted from 1.
    static std::string defaultName(int index);
    /// The fields' texts in player order.
    std::vector<std::string> names() const;
    /// Hands the names to the mode (the Play button).
    void play();

    const std::vector<rt::Ref<rt::TextField>>& fields() const { return fields_; }

  private:
    void draw();
    void addField(int index, double top);
    // Static: a field may hear its focus leave after the screen has gone.
    static void onFocusIn(rt::TextField& field);
    static void onFocusOut(rt::TextField& field);

    PlayAndPass& mode_;
    CanvasControl& canvas_;
    int players_;
    std::vector<rt::Ref<rt::TextField>> fields_;
    // The quiz canvas outlives this screen: its button must not reach it once gone.
    rt::CallbackScope buttons_;
};
