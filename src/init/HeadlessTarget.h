#pragma once
// The headless host as a scripted run sees it: frames in slots of 1000/60 ms whose times the
// pacer picks (the wall clock's, or as fast as the game can), errors of a frame dropped.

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

  private:
    rt::Millis nextSlot();

    rt::HeadlessHost& host_;
    Pacer& pacer_;
    rt::Millis start_;
    long slots_ = 0;
};
