#pragma once
// The window as a scripted run sees it: frames at the display's pace on the wall clock, the
// window's own frame drawn into screenshots, errors of a frame dropped.

#include "init/Pacer.h"
#include "init/ScriptTarget.h"
#include "runtime/sdl/SdlHost.h"

class WindowTarget : public ScriptTarget {
  public:
    WindowTarget(rt::SdlHost& host, Pacer::WallClock wall, Pacer::Sleeper sleep);

    rt::Stage& stage() override { return host_.stage(); }
    rt::Millis now() const override { return host_.loop().clock().now(); }
    void frame(rt::Millis notAfter) override;
    bool ended() const override { return !open_; }
    bool screenshot(const std::string& path) override;

  private:
    static constexpr rt::Millis FRAME_MS = 1000 / 60;

    rt::SdlHost& host_;
    Pacer::WallClock wall_;
    Pacer::Sleeper sleep_;
    rt::Millis lastFrame_ = 0;
    bool open_ = true;
};
