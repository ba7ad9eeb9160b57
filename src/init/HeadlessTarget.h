#pragma once
// The headless host as a scripted run sees it: frames in slots of 1000/60 ms whose times the
// pacer picks (the wall clock's, or as fast as the game can), errors of a frame dropped. It
// may composite every frame as the window does, and log what each frame that drew cost.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "init/Pacer.h"
#include "init/ScriptTarget.h"
#include "runtime/host/HeadlessHost.h"

class HeadlessTarget : public ScriptTarget {
  public:
    HeadlessTarget(rt::HeadlessHost& host, Pacer& pacer);

    rt::Stage& stage() override { return host_.stage(); }
    rt::Millis now() const override { return host_.loop().clock().now(); }
    void frame(rt::Millis notAfter) override;
    bool ended() const override;
    bool screenshot(const std::string& path) override { return host_.screenshot(path); }
    void mark(const std::string& name) override { mark_ = name; }

    /// Every frame is drawn through the host's compositor after it runs.
    void compositeEveryFrame() { composite_ = true; }
    /// Also keeps, per frame that drew, the mark, the drawing's time, the time of a copy of
    /// the whole frame right after it, and the damaged pixels, until writeFrameLog().
    void logFrames();
    /// One line per logged frame: "MARK RENDER_US COPY_US DAMAGE_PX".
    void writeFrameLog(std::ostream& out) const;

  private:
    struct FrameCost {
        std::string mark;
        double renderUs = 0;
        double copyUs = 0;
        long damagePx = 0;
    };

    rt::Millis nextSlot();
    void composite();

    rt::HeadlessHost& host_;
    Pacer& pacer_;
    rt::Millis start_;
    long slots_ = 0;
    bool composite_ = false;
    bool logging_ = false;
    std::string mark_ = "-";
    /// Where the frame is copied, kept for the run so that the copy touches no new pages.
    std::vector<std::uint8_t> copy_;
    std::vector<FrameCost> costs_;
};
