#pragma once
// Package paths of the pictures drawn by the art tool, beside the two sprite sheets (R): the
// background, the avatars, the game-mode pictures, the list buttons, the empty picture and
// the frames of the loading spinner.

#include <cstdio>
#include <string>

class PackagedArt {
  public:
    PackagedArt() = delete;

    static inline const std::string BACKGROUND = "storage/images/background.png";
    /// Avatar00.png, the default, and the others after it.
    static constexpr int AVATAR_COUNT = 10;
    static std::string avatar(int index) { return numbered("storage/images/Avatar", index); }

    static inline const std::string PLAY_PASS = "storage/images/playPassBG.png";
    static inline const std::string PLAY_GAME = "storage/images/PlayGameBG.png";
    static inline const std::string WARM_UP = "storage/images/warmUpBG.png";

    static inline const std::string LIST_PLUS = "storage/images/FriendsBtnPlus.png";
    static inline const std::string LIST_PLUS_DOWN = "storage/images/FriendsBtnPlusDown.png";

    static inline const std::string EMPTY = "assets/images/empty.png";

    /// The spinner `LoaderIcon`: frames 100 pixels square, one turn over all of them.
    static constexpr int LOADER_FRAMES = 12;
    static constexpr int LOADER_SIZE = 100;
    static std::string loaderFrame(int index) {
        return numbered("assets/images/LoaderIcon", index);
    }

  private:
    static std::string numbered(const char* stem, int index) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", index);
        return std::string(stem) + digits + ".png";
    }
};
