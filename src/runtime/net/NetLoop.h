#pragma once
// The process's one Asio io_context. The host loop calls NetLoop::poll() once a frame: it runs
// the network completions that are ready and never blocks, so every socket event reaches the
// game from there, on the one thread.

#include <cstddef>

namespace asio {
class io_context;
}  // namespace asio

namespace rt {

class NetLoop {
  public:
    static asio::io_context& context();
    /// Runs the ready completions of the process's context.
    static std::size_t poll() { return poll(context()); }
    /// Runs the ready completions of `context`; tests poll their own.
    static std::size_t poll(asio::io_context& context);
};

}  // namespace rt
