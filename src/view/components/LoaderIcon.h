#pragma once
// The spinner of the busy overlay: the packaged LoaderIcon frames shown in turn from the
// clock while it plays, one turn a second. Missing frames are left out; all but the first are
// read when it first plays.

#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"

class LoaderIcon : public rt::Sprite {
  public:
    static constexpr rt::Millis FRAME_MS = 1000 / 12;

    LoaderIcon();

    /// Shows frame `frame` (1 is the first) and plays on from it.
    void gotoAndPlay(int frame = 1);
    void stop();

  private:
    int totalFrames() const { return static_cast<int>(frames_.size()); }

    void onEnterFrame(rt::Event& event);
    void showFrame(int index);
    /// Reads the next packaged frame, leaving it out when it is missing.
    void readFrame();

    std::vector<rt::Ref<rt::BitmapData>> frames_;
    int nextFrame_ = 0;
    rt::Ref<rt::Bitmap> bitmap_;
    int startFrame_ = 0;
    rt::Millis startTime_ = 0;
    bool playing_ = false;
};
