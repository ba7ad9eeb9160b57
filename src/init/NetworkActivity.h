#pragma once
// Whether the game waits on the network now, for the fast clock: an HTTP request not yet
// answered, an RTMP connection attempt not yet reported, or an RTMP call not yet followed by a
// call from the server (servers answer calls with calls of their own, so the wait for one ends
// at the next server call, or after a while for calls that get none).

#include <cstddef>
#include <memory>
#include <optional>

#include "init/Pacer.h"
#include "runtime/core/RefCounted.h"
#include "runtime/net/IRtmpConnection.h"

class NetworkActivity : public rt::RefCounted {
  public:
    /// How long after an RTMP call an answer is waited for at most.
    static constexpr rt::Millis kCallGrace = 1000;

    explicit NetworkActivity(Pacer::WallClock wall) : wall_(std::move(wall)) {}

    bool busy() const;

    /// `connection` with its attempts and calls counted here.
    rt::Ref<rt::IRtmpConnection> watch(rt::Ref<rt::IRtmpConnection> connection);

    void attemptStarted() { ++attempts_; }
    void attemptEnded() { --attempts_; }
    void callSent() { lastCall_ = wall_(); }
    void serverCalled() { lastCall_.reset(); }
    std::size_t attempts() const { return attempts_; }

  private:
    Pacer::WallClock wall_;
    std::size_t attempts_ = 0;
    std::optional<rt::Millis> lastCall_;
};
