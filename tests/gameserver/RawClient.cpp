/*
 * Queues bytes for a socket and moves them only in pump(), so one thread can serve both this
 * client and the server it talks to. Session output passes through flush() into the same queue,
 * and receive() hands the session what pump() has read.
 */
#include "RawClient.h"

#include <array>

namespace devserver::test {

RawClient::RawClient(asio::io_context& context, std::uint16_t port, int receiveBuffer)
    : socket_(context) {
    socket_.open(asio::ip::tcp::v4());
    if (receiveBuffer > 0) {
        // Set before connecting, because TCP settles its window scaling during the connection
        // handshake.
        socket_.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
    }
    socket_.connect({asio::ip::address_v4::loopback(), port});
    socket_.non_blocking(true);
}

void RawClient::send(std::span<const std::uint8_t> bytes) {
    outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
}

void RawClient::flush() {
    const std::vector<std::uint8_t> bytes = session.takeOutput();
    send(bytes);
}

void RawClient::pump() {
    std::error_code error;
    while (!closed_ && sent_ < outbox_.size()) {
        const std::size_t n =
            socket_.write_some(asio::buffer(outbox_.data() + sent_, outbox_.size() - sent_), error);
        if (error) {
            // A full socket only ends this round of writing; other errors count as closed.
            closed_ = error != asio::error::would_block;
            break;
        }
        sent_ += n;
    }
    std::array<std::uint8_t, 65536> buffer{};
    while (!closed_ && reading) {
        const std::size_t n = socket_.read_some(asio::buffer(buffer), error);
        if (error) {
            closed_ = error != asio::error::would_block;
            break;
        }
        inbox_.insert(inbox_.end(), buffer.begin(), buffer.begin() + n);
    }
}

std::vector<rt::RtmpCommand> RawClient::receive() {
    std::vector<rt::RtmpCommand> commands;
    session.receive(inbox_, commands);
    inbox_.clear();
    // Input can make the session produce replies, which are queued here.
    flush();
    return commands;
}

}  // namespace devserver::test
