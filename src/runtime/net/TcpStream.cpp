/*
 * Runs one TCP connection on asio: resolve and connect, a chain of reads, and a queue written one
 * entry at a time. Pending operations hold a reference to the stream, so it outlives them even if
 * its owner lets go. closing_ is the shared switch: once set, late completions report nothing to
 * the owner. close() lets the queue drain first, abort() discards it, and end() handles a failure
 * and reports it through the ended handler.
 */
#include "runtime/net/TcpStream.h"

#include <asio/connect.hpp>
#include <asio/write.hpp>

namespace rt {

namespace {

// Also the most that one call of the received handler can carry.
constexpr std::size_t kReadSize = 16384;

}  // namespace

TcpStream::TcpStream(asio::ip::tcp::socket socket)
    : socket_(std::move(socket)), resolver_(socket_.get_executor()), readBuffer_(kReadSize) {}

Ref<TcpStream> TcpStream::create(asio::io_context& context) {
    return Ref<TcpStream>::adopt(new TcpStream(asio::ip::tcp::socket(context)));
}

Ref<TcpStream> TcpStream::adopt(asio::ip::tcp::socket socket) {
    auto stream = Ref<TcpStream>::adopt(new TcpStream(std::move(socket)));
    stream->noDelay();
    return stream;
}

void TcpStream::noDelay() {
    // Calls are small and answered at once: waiting to fill segments only adds latency.
    std::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
}

void TcpStream::connect(const std::string& host, std::uint16_t port) {
    std::error_code error;
    // A literal address needs no lookup and goes straight to connecting; any other text fails to
    // parse here and is resolved as a name.
    const asio::ip::address address = asio::ip::make_address(host, error);
    if (!error) {
        connectTo(asio::ip::tcp::resolver::results_type::create(
            asio::ip::tcp::endpoint(address, port), host, std::to_string(port)));
        return;
    }
    resolver_.async_resolve(
        host, std::to_string(port),
        [self = Ref<TcpStream>(this)](const std::error_code& failure,
                                      const asio::ip::tcp::resolver::results_type& endpoints) {
            // Cancelling the resolver still runs this handler, with an error that must not be
            // reported after close().
            if (self->closing_) {
                return;
            }
            if (failure) {
                self->end("cannot resolve the host: " + failure.message());
                return;
            }
            self->connectTo(endpoints);
        });
}

void TcpStream::connectTo(const asio::ip::tcp::resolver::results_type& endpoints) {
    asio::async_connect(socket_, endpoints,
                        [self = Ref<TcpStream>(this)](const std::error_code& failure,
                                                      const asio::ip::tcp::endpoint&) {
                            if (self->closing_) {
                                return;
                            }
                            if (failure) {
                                self->end("cannot connect: " + failure.message());
                                return;
                            }
                            self->noDelay();
                            // A copy: the handler may detach this stream while it runs.
                            const auto connected = self->handlers_.connected;
                            if (connected) {
                                connected();
                            }
                        });
}

// Call it once the stream is connected, and only once: each read starts the next, and a second
// chain would share readBuffer_.
void TcpStream::startReading() {
    if (!closing_) {
        readMore();
    }
}

void TcpStream::readMore() {
    socket_.async_read_some(
        asio::buffer(readBuffer_),
        [self = Ref<TcpStream>(this)](const std::error_code& failure, std::size_t size) {
            if (self->closing_) {
                return;
            }
            if (failure) {
                self->end(failure == asio::error::eof ? "closed by the peer" : failure.message());
                return;
            }
            // Copied because the handler may call close(), which empties handlers_ while it runs.
            // The span it gets is valid only during the call, as the next read overwrites the
            // buffer.
            const auto received = self->handlers_.received;
            if (received) {
                received(std::span(self->readBuffer_.data(), size));
            }
            if (!self->closing_) {
                self->readMore();
            }
        });
}

void TcpStream::send(std::vector<std::uint8_t> bytes) {
    if (closing_ || bytes.empty()) {
        return;
    }
    sendShared(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

void TcpStream::sendShared(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                           std::size_t offset) {
    // An offset at or past the end means nothing is left to send.
    if (closing_ || offset >= bytes->size()) {
        return;
    }
    Queued queued{std::move(bytes), offset};
    // Written as a subtraction so the sum cannot overflow; queued_ never exceeds kMaxQueued, since
    // larger additions are turned away here.
    if (queued.size() > kMaxQueued - queued_) {
        // The pending read then fails and reports the end, never from inside this call.
        dropQueued();
        std::error_code ignored;
        socket_.close(ignored);
        return;
    }
    queued_ += queued.size();
    queue_.push_back(std::move(queued));
    writeMore();
}

void TcpStream::writeMore() {
    // Only one write may run at a time, or the pieces of two buffers could mix on the wire. Its
    // completion calls back here for the next entry.
    if (writing_) {
        return;
    }
    if (queue_.empty()) {
        // The queue has drained after close(), so the socket can go now.
        if (closing_) {
            closeSocket();
        }
        return;
    }
    writing_ = true;
    const Queued& front = queue_.front();
    asio::async_write(socket_, asio::buffer(front.bytes->data() + front.offset, front.size()),
                      [self = Ref<TcpStream>(this)](const std::error_code& failure, std::size_t) {
                          self->writing_ = false;
                          if (failure) {
                              self->end(failure.message());
                              return;
                          }
                          // The entry stays at the front until its write completes, because asio
                          // reads the buffer without copying it.
                          self->queued_ -= self->queue_.front().size();
                          self->queue_.pop_front();
                          self->writeMore();
                      });
}

void TcpStream::close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    // Dropping the handlers keeps ended from being raised and releases whatever they captured.
    handlers_ = {};
    resolver_.cancel();
    // Closes the socket at once if nothing is queued; otherwise the running write's completion
    // carries on and closes it after the last entry.
    writeMore();
}

void TcpStream::abort() {
    // Has no early return for closing_, so it can also cut short a close() that is still draining.
    closing_ = true;
    handlers_ = {};
    dropQueued();
    closeSocket();
}

void TcpStream::end(const std::string& reason) {
    if (closing_) {
        return;
    }
    // Set before anything else so the end is reported once: when a read and a write both fail on a
    // dead connection, only the first reason gets through.
    closing_ = true;
    closeSocket();
    // Taken out before the handlers are cleared, and called last, when the stream is already
    // closed and the handler may release it.
    const auto ended = handlers_.ended;
    handlers_ = {};
    if (ended) {
        ended(reason);
    }
}

void TcpStream::dropQueued() {
    // A write in flight still reads its buffer.
    while (queue_.size() > (writing_ ? 1 : 0)) {
        queued_ -= queue_.back().size();
        queue_.pop_back();
    }
}

void TcpStream::closeSocket() {
    // Errors are ignored because the socket may never have connected or may already be closed.
    // Operations still pending complete later with an error, and the callers have set closing_ by
    // then.
    std::error_code ignored;
    resolver_.cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

}  // namespace rt
