/*
 * Plays the spinner by working out the frame from the time passed since gotoAndPlay(), so a late
 * screen frame skips pictures instead of slowing the turn. readFrame() fills frames_ in order, and
 * showFrame() puts one of them in the bitmap.
 */
#include "view/components/LoaderIcon.h"

#include <algorithm>

#include "init/resources/PackagedArt.h"
#include "runtime/core/Package.h"
#include "runtime/image/Picture.h"

LoaderIcon::LoaderIcon() : bitmap_(rt::make<rt::Bitmap>(nullptr, true)) {
    // The still icon needs its first frame only; the others wait until it first plays.
    while (frames_.empty() && nextFrame_ < PackagedArt::LOADER_FRAMES) {
        readFrame();
    }
    addChild(bitmap_);
    showFrame(0);
}

void LoaderIcon::readFrame() {
    if (auto frame = rt::Picture::load(rt::Package::path(PackagedArt::loaderFrame(nextFrame_)))) {
        frames_.push_back(std::move(frame));
    }
    // Advances for a missing frame too, or the loops that call this would not end.
    ++nextFrame_;
}

void LoaderIcon::gotoAndPlay(int frame) {
    while (nextFrame_ < PackagedArt::LOADER_FRAMES) {
        readFrame();
    }
    // Frame numbers count from 1 and wrap: with 12 frames, 14 gives index 1, and 0 or less gives
    // index 0.
    startFrame_ = frames_.empty() ? 0 : (std::max(frame, 1) - 1) % totalFrames();
    startTime_ = rt::Clock::main().now();
    showFrame(startFrame_);
    if (!playing_) {
        playing_ = true;
        addEventListener(rt::Event::ENTER_FRAME, this, &LoaderIcon::onEnterFrame);
    }
}

void LoaderIcon::stop() {
    if (playing_) {
        playing_ = false;
        removeEventListener(rt::Event::ENTER_FRAME, this, &LoaderIcon::onEnterFrame);
    }
}

void LoaderIcon::onEnterFrame(rt::Event&) {
    if (frames_.empty()) {
        return;
    }
    // Whole steps of 83 ms: 250 ms after the start gives 3.
    const rt::Millis steps = (rt::Clock::main().now() - startTime_) / FRAME_MS;
    showFrame(static_cast<int>((startFrame_ + steps) % totalFrames()));
}

void LoaderIcon::showFrame(int index) {
    if (!frames_.empty() && bitmap_->bitmapData() != frames_[index].get()) {
        bitmap_->setBitmapData(frames_[index]);
    }
}
