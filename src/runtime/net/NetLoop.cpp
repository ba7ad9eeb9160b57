#include "runtime/net/NetLoop.h"

#include <asio/io_context.hpp>

namespace rt {

asio::io_context& NetLoop::context() {
    // Never destroyed: sockets held by other long-lived objects may outlive any static.
    static auto* context = new asio::io_context;
    return *context;
}

std::size_t NetLoop::poll(asio::io_context& context) {
    // A context that ran out of work stops; new work must find it running again.
    if (context.stopped()) {
        context.restart();
    }
    return context.poll();
}

}  // namespace rt
